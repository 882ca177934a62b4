/*
 * Builds lamps in which index i is at once the position key, the button's tag and the slot in lit,
 * so a tap handler can go from tag to lamp. A lamp's state is kept only as its lit sprite's
 * visibility, which firstMismatch compares.
 */
#include "levels/shared/LampGrid.h"

namespace lamps {

void buildLamps(eng::Node* level, eng::Menu* menu, const LampLook& look, int count,
                const std::function<eng::Vec2(int)>& centre, eng::Sprite** lit,
                const ControlData::ButtonCallback& onTap) {
    for (int i = 0; i < count; i++) {
        eng::Vec2 pos = centre(i);
        ControlData::createSprite(level, look.socket, pos, look.socketZ);
        ControlData::createButton(menu, look.button, pos, i, onTap);
        ControlData::createSprite(level, &lit[i], look.lit, pos, look.litZ);
        lit[i]->setVisible(false);
    }
}

int firstMismatch(eng::Sprite* const* lit, const uint8_t* answer, int count) {
    for (int i = 0; i < count; i++) {
        // Any nonzero answer byte counts as on.
        if (isOn(lit[i]) != (answer[i] != 0)) return i;
    }
    return -1;
}

}  // namespace lamps

// Lamps that a tap switches on and off (levels 2, 4, 5, 7 and 11): each lamp
// is a socket sprite, a button beneath and a lit sprite over the button that
// is shown while the lamp is on. The lit sprite takes no touches, so taps
// still reach the button.
#pragma once

#include <cstdint>
#include <functional>

#include "core/ControlData.h"
#include "eng/Engine.h"

namespace lamps {

struct LampLook {
    const char* socket;  // drawn under the button
    int socketZ;
    const char* button;  // the unlit lamp, in the menu
    const char* lit;     // hidden until the lamp is switched on
    int litZ;
};

// Builds lamps 0..count-1 in order (socket, button with tag i, lit sprite)
// at centre(i) and stores the lit sprites in lit[i].
void buildLamps(eng::Node* level, eng::Menu* menu, const LampLook& look, int count,
                const std::function<eng::Vec2(int)>& centre, eng::Sprite** lit,
                const ControlData::ButtonCallback& onTap);

inline bool isOn(const eng::Sprite* lit) {
    return lit->isVisible();
}
inline void toggle(eng::Sprite* lit) {
    lit->setVisible(!lit->isVisible());
}

// First lamp, in index order, whose state differs from answer (1 = on);
// -1 when every lamp matches.
int firstMismatch(eng::Sprite* const* lit, const uint8_t* answer, int count);

}  // namespace lamps

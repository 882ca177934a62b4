/*
 * Builds the boxes of a lock from its table row, steps them and compares them with a code. Both
 * build and step write a value through show, which sets text and tag together, so the tag that
 * reads compares is the value on screen.
 */
#include "levels/shared/CodeLock.h"

#include <string>

#include "levels/shared/SpatialPieces.h"

namespace {

eng::Label* centredLabel(eng::Node* parent, int size, eng::Vec2 pos, int z) {
    eng::Label* label = nullptr;
    ControlData::createFontsTTF(parent, &label, size, eng::Vec2(0.5f, 0.5f), pos, z);
    return label;
}

}  // namespace

void CodeLock::copyCode(int* answer) const {
    for (int i = 0; i < count; ++i) answer[i] = code[i];
}

void CodeLock::build(eng::Node* level, eng::Menu* menu, eng::Label** labels, eng::MenuItem** items,
                     const ControlData::ButtonCallback& onTap) const {
    // labels, and items when given, need room for count entries; count may not exceed 9, the size
    // of code.
    for (int i = 0; i < count; ++i) {
        const eng::Vec2 pos = boxAt(i);
        if (back) ControlData::createSprite(level, spatial::imageName(back, i), pos, backZ);
        // The tag i is the index by which a tap handler finds the box in labels.
        ControlData::createButton(menu, items ? &items[i] : nullptr, spatial::imageName(button, i),
                                  pos, i, onTap);
        labels[i] = centredLabel(level, labelSize, pos, labelZ);
        show(labels[i], first);
        if (labelColour) labels[i]->setColor(*labelColour);
    }
}

eng::Label* CodeLock::digitLabel(eng::Node* parent, int size, eng::Vec2 pos, int z, int digit) {
    eng::Label* label = centredLabel(parent, size, pos, z);
    label->setString(std::to_string(digit));
    label->setTag(digit);
    return label;
}

bool CodeLock::reads(eng::Label* const* labels, const int* code, int count) {
    for (int i = 0; i < count; ++i) {
        if (labels[i]->getTag() != code[i]) return false;
    }
    return true;
}

void CodeLock::step(eng::Label* box) const {
    const int v = box->getTag();
    // Digit 8 becomes 9 and letter index 24 becomes 25; from 9 or 25 the box returns to 0.
    show(box, v < (symbols == Letters ? 25 : 9) ? v + 1 : 0);
}

void CodeLock::show(eng::Label* box, int value) const {
    box->setString(symbols == Letters ? std::string(ControlData::arrAlphabet[value])
                                      : std::to_string(value));
    box->setTag(value);
}

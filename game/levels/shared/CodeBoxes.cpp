/*
 * Makes labels that carry their value in the tag as well as in the text, steps them round and
 * compares them with a code. The comparison reads the tag alone, so text and tag must change
 * together.
 */
#include "levels/shared/CodeBoxes.h"

#include <string>

#include "core/ControlData.h"

eng::Label* CodeBoxes::createDigitLabel(eng::Node* parent, int size, eng::Vec2 pos, int z,
                                        int tag) {
    eng::Label* label = nullptr;
    ControlData::createFontsTTF(parent, &label, size, eng::Vec2(0.5f, 0.5f), pos, z);
    label->setString(std::to_string(tag));
    label->setTag(tag);
    return label;
}

eng::Label* CodeBoxes::createLetterLabel(eng::Node* parent, int size, eng::Vec2 pos, int z) {
    eng::Label* label = nullptr;
    ControlData::createFontsTTF(parent, &label, size, eng::Vec2(0.5f, 0.5f), pos, z);
    label->setColor(eng::colors::Black);
    label->setString(ControlData::arrAlphabet[0]);
    label->setTag(0);
    return label;
}

int CodeBoxes::stepDigit(eng::Label* box) {
    int d = box->getTag();
    // 8 gives 9, and 9 gives 0.
    d = d > 8 ? 0 : d + 1;
    box->setString(std::to_string(d));
    box->setTag(d);
    return d;
}

int CodeBoxes::stepLetter(eng::Label* box) {
    int t = box->getTag();
    // Index 25 is the last letter: 24 steps to 25, and 25 to 0.
    t = t > 24 ? 0 : t + 1;
    box->setTag(t);
    box->setString(ControlData::arrAlphabet[t]);
    return t;
}

bool CodeBoxes::matches(eng::Label* const* boxes, const int* code, int count) {
    // A count of 0 matches.
    for (int i = 0; i < count; ++i) {
        if (boxes[i]->getTag() != code[i]) return false;
    }
    return true;
}

// The boxes of the code locks: each box is a label whose tag holds the value
// it shows (a digit, or a letter's index into ControlData::arrAlphabet).
#pragma once

#include "eng/Engine.h"

class CodeBoxes {
public:
    CodeBoxes() = delete;

    // A centred label made by the label factory, showing `tag` as a digit.
    static eng::Label* createDigitLabel(eng::Node* parent, int size, eng::Vec2 pos, int z,
                                        int tag = 0);
    // A centred black label showing "A" (tag 0).
    static eng::Label* createLetterLabel(eng::Node* parent, int size, eng::Vec2 pos, int z);

    // Next digit, 9 wrapping to 0; text and tag follow. Returns the digit.
    static int stepDigit(eng::Label* box);
    // Next letter, Z wrapping to A; text and tag follow. Returns the index.
    static int stepLetter(eng::Label* box);

    // Whether the boxes' tags read `code`, box by box from the first,
    // stopping at the first mismatch.
    static bool matches(eng::Label* const* boxes, const int* code, int count);

    // The end of a tap on a digit box: the digit steps on, and the level
    // is won once its isCheckWin says the boxes read the code.
    template <class Level>
    static void stepDigitAndJudge(Level& level, eng::Label* box) {
        stepDigit(box);
        level.isDone = level.isCheckWin();
        if (level.isDone) level.sendNextLevel();
    }
};

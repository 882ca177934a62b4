// The row of a code lock (digits: levels 3, 6, 12, 14, 22, 29, 30 and 31;
// letters: levels 9, 13, 15 and 18): how many boxes, where, with which
// pictures, the code they must read and how a tap sounds. Each box is a
// button under a label whose tag holds the value it shows, a digit or a
// letter's index into ControlData::arrAlphabet; a tap steps the box on (9 to
// 0, Z to A). A lock level (LockLevel) is built from its row.
#pragma once

#include <optional>

#include "core/ControlData.h"
#include "eng/Engine.h"

struct CodeLock {
    enum Symbols { Digits, Letters };
    // What a box tap does while the level's note paper is shown.
    enum NoteTap {
        OnlyCloses,       // closes the note, silently, and changes nothing
        ClicksAndCloses,  // clicks, closes the note and changes nothing
        ClosesAndCounts,  // closes the note and goes on as an ordinary tap
    };

    static constexpr int kMaxBoxes = 9;

    Symbols symbols = Digits;
    int count = 0;
    int code[kMaxBoxes] = {};  // box by box from the first
    int first = 0;             // the value every box shows at entry
    // Whether the tap that completes the code clicks before the pass sound.
    bool winningTapClicks = true;
    NoteTap noteTap = OnlyCloses;
    bool paperClicks = false;  // the paper button clicks
    eng::Vec2 (*boxAt)(int box) = nullptr;
    // Per box, in this order: the back (none when null) at backZ, the
    // button in the level's menu, the label at labelZ. A "%d" in an image
    // path is the box's number.
    const char* back = nullptr;
    int backZ = 0;
    const char* button = nullptr;
    int labelSize = 0;
    int labelZ = 0;
    std::optional<eng::Color3> labelColour;  // none: the label's own

    // The code into the level's answer, box by box.
    void copyCode(int* answer) const;

    // Builds boxes 0, 1, ... in order; the buttons take tag i and onTap and
    // are kept in items (when given), the labels in labels.
    void build(eng::Node* level, eng::Menu* menu, eng::Label** labels, eng::MenuItem** items,
               const ControlData::ButtonCallback& onTap) const;

    // A centred label showing digit, its tag the digit.
    static eng::Label* digitLabel(eng::Node* parent, int size, eng::Vec2 pos, int z, int digit);

    // Whether the labels' tags read code, compared from the first box and
    // stopping at the first mismatch.
    static bool reads(eng::Label* const* labels, const int* code, int count);

    // The next value, 9 wrapping to 0 and Z to A; text and tag follow.
    void step(eng::Label* box) const;
    // The box shows value (a digit, or the letter of that index) in its
    // text and its tag.
    void show(eng::Label* box, int value) const;
};

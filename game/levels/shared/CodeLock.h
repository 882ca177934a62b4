// The code locks (digits: levels 3, 6, 12, 14, 22, 29, 30 and 31; letters:
// levels 9, 13, 15 and 18). Each box is a button under a label whose tag
// holds the value it shows, a digit or a letter's index into
// ControlData::arrAlphabet; a tap steps the box on (9 to 0, Z to A) and the
// level is won as soon as the boxes read its code. A level is one row of
// this type; its boxes, code and answer stay in the level's own fields.
#pragma once

#include <optional>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "eng/Engine.h"
#include "levels/shared/NotePaper.h"

struct CodeLock {
    enum Symbols { Digits, Letters };
    // What a box tap does while the level's note paper is shown.
    enum NoteTap {
        OnlyCloses,       // closes the note, silently, and changes nothing
        ClicksAndCloses,  // clicks, closes the note and changes nothing
        ClosesAndCounts,  // closes the note and goes on as an ordinary tap
    };

    Symbols symbols = Digits;
    int count = 0;
    int code[9] = {};  // box by box from the first
    int first = 0;     // the value every box shows at entry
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

    // A tap on a box of the level (paper: its note, if it has one). Ignored
    // while the level is busy or done; otherwise the note, the click, the
    // step and the level's own win test.
    template <class Level>
    void tap(Level& level, eng::Label* box, eng::Sprite* paper = nullptr) const {
        if (level.isBusy || level.isDone) return;
        if (paper && paper->isVisible()) {
            if (noteTap == ClicksAndCloses) ControlAudio::runSoundButtonNumber();
            NotePaper::hideIfShown(paper);
            if (noteTap != ClosesAndCounts) return;
        }
        if (winningTapClicks) ControlAudio::runSoundButtonNumber();
        step(box);
        if (!judge(level) && !winningTapClicks) ControlAudio::runSoundButtonNumber();
    }

    // A tap on the paper button: shows or hides the note.
    template <class Level>
    void tapPaper(Level& level, eng::Sprite* paper) const {
        if (level.isBusy || level.isDone) return;
        if (paperClicks) ControlAudio::runSoundButton();
        NotePaper::toggle(paper);
    }

private:
    // The next value, 9 wrapping to 0 and Z to A; text and tag follow.
    void step(eng::Label* box) const;
    // The box shows value (a digit, or the letter of that index) in its
    // text and its tag.
    void show(eng::Label* box, int value) const;

    // The level's win test after a step: a letter lock's isGameWin wins by
    // itself; a digit lock's isCheckWin is the new isDone, and a true one
    // wins. Whether the level is now won.
    template <class Level>
    static bool judge(Level& level) {
        if constexpr (requires { level.isGameWin(); }) {
            level.isGameWin();
        } else {
            level.isDone = level.isCheckWin();
            if (level.isDone) level.sendNextLevel();
        }
        return level.isDone;
    }
};

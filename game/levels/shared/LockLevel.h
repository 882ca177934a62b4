// A code-lock level: the boxes of its row, the code they must read, the tap
// that steps a box and tests for the win, and the note paper of the levels
// that have one (9, 13, 22, 29 and 30). A lock level is its row (a
// CodeLock), its art (built in its build function, which calls buildLock)
// and its win rule.
//
// The note: a touch on the level closes it (while a header dialog is open,
// the touch only closes the dialog), menu taps do not; the back key runs the
// header's back handling, then closes it.
#pragma once

#include "frame/LevelShell.h"
#include "levels/shared/CodeLock.h"

class LockLevel : public LevelShell {
public:
    int arrAnswer[CodeLock::kMaxBoxes] = {};  // the code, box by box from the first
    // The boxes' labels, each tag holding the value shown, and buttons.
    eng::Label* arrLabel[CodeLock::kMaxBoxes] = {};
    eng::MenuItem* arrItems[CodeLock::kMaxBoxes] = {};
    eng::Sprite* spritePaper = nullptr;  // the note, hidden at start; none without one

    // A tap on a box, the item's tag its number. Ignored while the level is
    // busy or won; otherwise the note, the click, the step and the win test.
    void buttonPlay(eng::MenuItem* item);
    // A tap on the paper button: shows or hides the note.
    void buttonPaper(eng::MenuItem* item);
    // The win rule, after every step: the boxes read the answer. A true one
    // wins the level.
    virtual bool isCheckWin();

protected:
    // The boxes of the row on the level, their buttons in menu; the row's
    // code becomes the answer.
    void buildLock(const CodeLock& row, eng::Menu* menu);
    // The paper button "img/paper.png" at pos in menu.
    void addPaperButton(eng::Menu* menu, eng::Vec2 pos);

    bool onTouchBegan(eng::Touch& t) override;
    void onKeyReleased(eng::KeyCode key) override;

private:
    void hideNote();
    const CodeLock* row_ = nullptr;
};

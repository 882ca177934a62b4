// A level with a note paper (levels 9, 13, 22, 29 and 30): a touch on the
// level closes the note (while a header dialog is open, the touch only
// closes the dialog); menu taps do not reach it. The back key runs the
// header's back handling, then closes the note (levels 9 and 13 have back
// keys of their own).
#pragma once

#include "frame/LevelShell.h"

class NotePaperLevel : public LevelShell {
public:
    eng::Sprite* spritePaper = nullptr;  // the note; hidden at start

protected:
    bool onTouchBegan(eng::Touch& t) override;
    void onKeyReleased(eng::KeyCode key) override;
};

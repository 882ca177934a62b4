// The digit lock with a note paper (levels 22, 29, 30). What they share:
// the touch begin closes the note (NotePaperLevel) and the back key runs
// the header's back handling, then closes the note. Each level keeps its
// own box and paper handlers, since the order of sound, note and digit
// differs between them.
#pragma once

#include "levels/shared/NotePaper.h"

class NoteDigitLock : public NotePaperLevel {
protected:
    void onKeyReleased(eng::KeyCode key) override;
};

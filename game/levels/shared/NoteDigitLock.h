// The digit lock with a note paper (levels 22, 29, 30). What they share:
// the note's sheet, the touch begin that closes it (NotePaperLevel) and the
// back key, which runs the header's back handling, then closes the note. Each level keeps its
// own box and paper handlers, since the order of sound, note and digit
// differs between them.
#pragma once

#include "levels/shared/NotePaper.h"

class NoteDigitLock : public NotePaperLevel {
public:
    eng::Sprite* spritePaper = nullptr;

protected:
    eng::Sprite* notePaper() const override { return spritePaper; }
    void onKeyReleased(eng::KeyCode key) override;
};

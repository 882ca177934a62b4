/*
 * Runs LevelShell's key handling first, then hides the sheet notePaper() returns.
 */
#include "levels/shared/NoteDigitLock.h"

void NoteDigitLock::onKeyReleased(eng::KeyCode key) {
    if (isBusy) return;
    LevelShell::onKeyReleased(key);
    NotePaper::hideIfShown(notePaper());
}

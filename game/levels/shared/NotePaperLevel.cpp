/*
 * Closes the note on a puzzle touch or the back key; the touch handler returns false either way.
 */
#include "levels/shared/NotePaperLevel.h"

#include "levels/shared/NotePaper.h"

bool NotePaperLevel::onTouchBegan(eng::Touch& /*t*/) {
    if (touchReachesPuzzle()) NotePaper::hideIfShown(spritePaper);
    return false;
}

void NotePaperLevel::onKeyReleased(eng::KeyCode key) {
    if (isBusy) return;
    LevelShell::onKeyReleased(key);
    NotePaper::hideIfShown(spritePaper);
}

// The letter locks (levels 9, 13, 15, 18): a tap on a box clicks and steps
// its letter, and the level is won once the boxes read the answer. Each
// level builds its own boxes and pictures.
#pragma once

#include "core/ControlAudio.h"
#include "frame/LevelShell.h"
#include "levels/shared/CodeBoxes.h"
#include "levels/shared/NotePaper.h"

template <int N, class Base = LevelShell>
class LetterLock : public Base {
public:
    eng::Label* arrLabel[N] = {};
    int arrAnswer[N] = {};

    void buttonGames(eng::MenuItem* item) {
        if (this->isBusy || this->isDone) return;
        if (boxTapOnlyCloses()) return;
        ControlAudio::runSoundButtonNumber();
        CodeBoxes::stepLetter(arrLabel[item->getTag()]);
        isGameWin();
    }

    void isGameWin() {
        if (!CodeBoxes::matches(arrLabel, arrAnswer, N)) return;
        this->isDone = true;
        this->sendNextLevel();
    }

protected:
    // Whether a box tap is used up by something else (an open note).
    virtual bool boxTapOnlyCloses() { return false; }
};

// A letter lock with a note (levels 9 and 13): the paper button opens and
// closes it without a click; with the note open, a box tap only closes it.
template <int N>
class NoteLetterLock : public LetterLock<N, NotePaperLevel> {
public:
    eng::Sprite* spritePaper = nullptr;

    void buttonPaper(eng::MenuItem* /*item*/) {
        if (this->isBusy || this->isDone) return;
        NotePaper::toggle(spritePaper);
    }

protected:
    eng::Sprite* notePaper() const override { return spritePaper; }
    bool boxTapOnlyCloses() override { return NotePaper::hideIfShown(spritePaper); }
};

// Level 26: memory pairs. 28 face-down cards hide 14 pairs; a wrong second
// card turns every card face down again, so the level is won only by
// opening all 28 without a miss.
#pragma once

#include "frame/LevelShell.h"

class S026 : public FrameOf<S026, LevelShell> {
public:
    const char* className() const override { return "S026"; }

    int varSelect = -1;                 // the first card of the current pair; -1 when none
    eng::Sprite* spriteShow = nullptr;  // flashes a wrong card
    int numItem = 28;
    int arrValue[28] = {};             // picture of each card, 0 to 13, each twice
    eng::MenuItem* arrItems[28] = {};  // the card backs
    eng::Sprite* arrImg[28] = {};      // the faces; a card is open while its face shows

    static eng::Vec2 getPosCard(int i);
    // Called by the header when the bought hint of this level is shown:
    // opens the cards of pictures 0 to 5 and closes the others.
    void getHintsItem() override;
    void initLoadMa();
    void showImg(int i);

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void buttonGames(eng::MenuItem* item);
};

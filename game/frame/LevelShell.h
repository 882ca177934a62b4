// The shell around every level: the common build step, update tick, back
// key, the touch begin of the levels played with menu buttons, and the win
// sequence.
#pragma once

#include "frame/HintDialog.h"
#include "frame/SceneFrame.h"

class LayerHeader;

class LevelShell : public SceneFrame {
public:
    bool isDone = false;            // the puzzle is finished
    LayerHeader* header = nullptr;  // owned by the scene graph
    // What the header's hint dialog shows once the hint is bought: the
    // level's row of the level table, handed over when the table makes it.
    Hint hint;

    // The win sequence: pass sound, level and header locked, varLevelPlay
    // advanced and the next level unlocked (stored), and one second later
    // the level complete screen.
    void sendNextLevel();

    // The level's own step each time the header shows its bought hint;
    // only level 26 has one.
    virtual void getHintsItem() {}

protected:
    // isBusy on, isDone off, header, initPuzzle, texture purge, afterBuild,
    // isBusy off.
    void initStartXX() final;
    // The level's own build function (initGame, initGames or initGamePlay).
    virtual void initPuzzle() = 0;
    // Between the texture purge and opening the gate (level 7's banner).
    virtual void afterBuild() {}

    void updateTick(float dt) override;             // header's updateSchedule
    void onKeyReleased(eng::KeyCode key) override;  // header's buttonBack
    bool onTouchBegan(eng::Touch& t) override;      // header's buttonTouch

    // The common start of a level's own touch handling: false while the
    // level or its header is busy; otherwise the touch closes an open dialog
    // and goes on to the puzzle.
    bool touchReachesPuzzle();

private:
    // A moment of success between the win and the complete screen: the
    // frame lights up and stars burst from the middle. Only adds nodes that
    // fade out; nothing of the puzzle changes.
    void showSolved();

    // While a dialog of the header is open, a touch that none of its buttons
    // takes only closes it: it reaches neither the level's buttons nor its
    // touch handlers.
    void guardDialogs();
};

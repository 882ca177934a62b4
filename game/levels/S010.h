// Level 10: draw the figure of seven dots and ten lines in one stroke by
// tapping dots one after another.
#pragma once

#include <utility>

#include "frame/LevelShell.h"

class S010 : public FrameOf<S010, LevelShell> {
public:
    const char* className() const override { return "S010"; }

    using Segment = std::pair<float, float>;  // the numbers of its two dots

    int numPoint = 7;
    int numLine = 10;
    int varLastPoint = -1;                // where the stroke ends now; -1 before a stroke
    eng::Sprite* spriteSelect = nullptr;  // marker on varLastPoint
    eng::Vec2 arrPoint[10];
    Segment arrLine[10];
    int numDraw = 0;
    Segment arrDraw[10];                // drawn segments in drawing order
    eng::Sprite* arrLineDraw[10] = {};  // their sprites, by drawing order

    static float getRotatedConvert(float dx, float dy);

protected:
    void initPuzzle() override { initGames(); }
    void initGames();
    void processButtonGames(eng::MenuItem* item);
    bool isCanDraw(int a, int b) const;
    bool isNodeSaveExits(int a, int b) const;
    void addNodeSave(int a, int b);
    void resetGames();

private:
    // Midpoint, rotation and length of the upright 200-unit line image.
    void placeSegment(eng::Sprite* sprite, int a, int b) const;
};

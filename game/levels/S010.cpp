/*
 * Lets the player trace a figure dot by dot, using every line once. The first tap sets the start;
 * a later tap either adds the line from the last dot or wipes the attempt. Allowed lines stay in
 * arrLine, while arrDraw and arrLineDraw are filled in drawing order, with numDraw as their shared
 * length.
 */
#include "levels/S010.h"

#include <cmath>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"

namespace {
// Direction does not matter, so a line can be drawn from either end. Exact comparison works
// because floats hold these small whole numbers exactly.
bool joins(const S010::Segment& s, int a, int b) {
    float fa = static_cast<float>(a), fb = static_cast<float>(b);
    return (s.first == fa && s.second == fb) || (s.first == fb && s.second == fa);
}
}  // namespace

float S010::getRotatedConvert(float dx, float dy) {
    // The arguments are swapped from the usual y, x order, so the angle is measured from straight
    // up: (0, 1) gives 0 degrees and (1, 0) gives 90.
    return std::atan2(dx, dy) * 57.29578f;
}

void S010::initGames() {
    const eng::Vec2 dots[7] = {{340, 1200}, {140, 900}, {340, 600}, {540, 900},
                               {740, 1200}, {940, 900}, {740, 600}};
    // Dots 4 and 6 have three lines and the others an even number, so a full stroke must start at
    // one of these two and end at the other. Adding or removing a line can make the figure
    // impossible.
    const Segment lines[10] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4},
                               {2, 6}, {4, 6}, {4, 5}, {5, 6}, {0, 2}};
    for (int i = 0; i < numPoint; i++) arrPoint[i] = dots[i];
    for (int i = 0; i < numLine; i++) arrLine[i] = lines[i];
    varLastPoint = -1;
    numDraw = 0;

    backdrop::add(this, 1);

    eng::Menu* menu = widgets::addMenu(this, 3);
    ControlData::createSprite(this, &spriteSelect, "10/10_img_sel.png", eng::Vec2(0, 0), 4);
    spriteSelect->setVisible(false);
    for (int i = 0; i < numPoint; i++) {
        ControlData::createButton(menu, "10/10_green_dot.png", arrPoint[i], i,
                                  [this](eng::MenuItem* item) { processButtonGames(item); });
    }
    for (int i = 0; i < numLine; i++) {
        int a = static_cast<int>(arrLine[i].first), b = static_cast<int>(arrLine[i].second);
        eng::Sprite* guide = nullptr;
        ControlData::createSprite(this, &guide, "10/10_lines.png", (arrPoint[a] + arrPoint[b]) / 2,
                                  1);
        placeSegment(guide, a, b);
        ControlData::createSprite(this, &arrLineDraw[i], "10/10_lines1.png",
                                  (arrPoint[a] + arrPoint[b]) / 2, 2);
        arrLineDraw[i]->setVisible(false);
    }
}

void S010::processButtonGames(eng::MenuItem* item) {
    if (isBusy) return;
    ControlAudio::runSoundButtonNumber();
    int t = item->getTag();
    eng::Vec2 p = item->getPosition();
    if (varLastPoint == -1) {
        varLastPoint = t;
        spriteSelect->setVisible(true);
        spriteSelect->setPosition(p);
    } else if (!isCanDraw(varLastPoint, t) || isNodeSaveExits(varLastPoint, t)) {
        // Tapping the same dot twice also ends up here, since no line joins a dot to itself. The
        // dot that caused the reset does not become the new start.
        resetGames();
    } else {
        addNodeSave(varLastPoint, t);
        varLastPoint = t;
        spriteSelect->setPosition(p);
    }
}

bool S010::isCanDraw(int a, int b) const {
    for (int i = 0; i < numLine; i++) {
        if (joins(arrLine[i], a, b)) return true;
    }
    return false;
}

bool S010::isNodeSaveExits(int a, int b) const {
    for (int i = 0; i < numDraw; i++) {
        if (joins(arrDraw[i], a, b)) return true;
    }
    return false;
}

void S010::addNodeSave(int a, int b) {
    arrDraw[numDraw] = Segment(static_cast<float>(a), static_cast<float>(b));
    arrLineDraw[numDraw]->setVisible(true);
    // Sprite numDraw follows drawing order, not line number, so it must be placed anew for each
    // added line.
    placeSegment(arrLineDraw[numDraw], a, b);
    numDraw++;
    // Repeated lines are refused before this point, so a count of ten means that all ten are
    // drawn.
    if (numDraw == numLine) {
        isDone = true;
        sendNextLevel();
    }
}

void S010::resetGames() {
    varLastPoint = -1;
    spriteSelect->setVisible(false);
    numDraw = 0;
    for (int i = 0; i < numLine; i++) arrLineDraw[i]->setVisible(false);
}

void S010::placeSegment(eng::Sprite* sprite, int a, int b) const {
    eng::Vec2 d = arrPoint[b] - arrPoint[a];
    sprite->setRotation(getRotatedConvert(d.x, d.y));
    // The 400-unit line from dot 0 to dot 4 gets scale 2.
    sprite->setScaleY(d.length() / 200.f);
    sprite->setPosition((arrPoint[a] + arrPoint[b]) / 2);
}

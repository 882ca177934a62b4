/*
 * Builds and shows or hides the note sheet, whose visible flag is the only record of whether it is
 * open.
 */
#include "levels/shared/NotePaper.h"

#include "core/ControlData.h"

eng::Sprite* NotePaper::create(eng::Node* parent) {
    eng::Sprite* paper = nullptr;
    ControlData::createSprite(parent, &paper, "img/hint_paper.png", eng::Vec2(540, 1280), 3);
    return paper;
}

void NotePaper::fold(eng::Sprite* paper, float scale) {
    paper->setScale(scale);
    paper->setVisible(false);
}

eng::Sprite* NotePaper::createWithPicture(eng::Node* parent, const std::string& picture,
                                          eng::Vec2 pos, int z, float scale) {
    // The picture is a child of the sheet, so pos is in the sheet's space and fold scales and
    // hides both together.
    eng::Sprite* paper = create(parent);
    ControlData::createSprite(paper, picture, pos, z);
    fold(paper, scale);
    return paper;
}

bool NotePaper::hideIfShown(eng::Sprite* paper) {
    if (!paper->isVisible()) return false;
    paper->setVisible(false);
    return true;
}

void NotePaper::toggle(eng::Sprite* paper) {
    paper->setVisible(!paper->isVisible());
}

// The note paper of the riddle levels: a sheet opened and closed by a paper
// button, closed again by a touch anywhere on the level.
#pragma once

#include <string>

#include "eng/Engine.h"

class NotePaper {
public:
    NotePaper() = delete;

    // The sheet "img/hint_paper.png" at (540, 1280), z 3. The caller adds
    // its content in the sheet's own space, then calls fold.
    static eng::Sprite* create(eng::Node* parent);
    // Scales the finished sheet and hides it.
    static void fold(eng::Sprite* paper, float scale);
    // The sheet with one picture on it at pos, z, folded at scale.
    static eng::Sprite* createWithPicture(eng::Node* parent, const std::string& picture,
                                          eng::Vec2 pos, int z, float scale);
    // Hides the sheet; false when it was not shown.
    static bool hideIfShown(eng::Sprite* paper);
    static void toggle(eng::Sprite* paper);
};

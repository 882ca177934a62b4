// The hint a level shows in its header's hint dialog, once bought: a text
// of a size, or a picture at a place and scale. Each level's is in its row
// of the level table; the header's hint dialog is in HintDialog.cpp.
#pragma once

#include "eng/Engine.h"

struct Hint {
    enum Kind { None, Text, Picture } kind = None;  // None: the text box alone
    const char* content = "";                       // the text, or the picture's path
    int size = 0;                                   // of the text
    eng::Vec2 pos;                                  // of the picture
    float scale = 1.f;                              // of the picture

    static constexpr Hint text(const char* s, int size) { return {Text, s, size, {}, 1.f}; }
    static constexpr Hint picture(const char* path, float x, float y, float scale) {
        return {Picture, path, 0, {x, y}, scale};
    }
};

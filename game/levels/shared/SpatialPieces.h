// Pieces that are picked, dragged and exchanged on the spatial levels
// (17, 19 to 21, 24 to 28): touch points in the level's own space, hit
// tests, numbered image names, and picture exchanges in which a sprite stays
// in its place and its tag says which picture it shows (17, 19, 25).
#pragma once

#include <functional>
#include <string>

#include "eng/Engine.h"

namespace spatial {

// The touch's position in the level's own space (canvas coordinates).
inline eng::Vec2 scenePoint(const eng::Node& level, const eng::Touch& t) {
    return level.convertToNodeSpace(t.getLocation());
}

// The first sprite, from index 0 up, whose bounding box holds p and that is
// not `skip`; -1 when none.
int firstHit(eng::Sprite* const* sprites, int count, eng::Vec2 p, int skip = -1);

// An image path with one number, such as "17/17_%d.png" with 3.
std::string imageName(const char* format, int n);

using ImageOf = std::function<std::string(int tag)>;

// Exchanges the pictures of two sprites at once (tags and images); nothing
// moves.
void swapPictures(eng::Sprite* a, eng::Sprite* b, const ImageOf& image);

// Exchanges the pictures and lets them glide: each sprite is first put where
// the other one stands, so both pictures are still shown where they were,
// then moves to its target.
void swapPicturesGliding(eng::Sprite* a, eng::Sprite* b, const ImageOf& image, eng::Vec2 toA,
                         eng::Vec2 toB, float seconds);

}  // namespace spatial

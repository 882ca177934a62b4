/*
 * Hit tests, image paths and picture swaps for the spatial levels. A sprite's tag is the record of
 * the picture it shows, so a swap exchanges tags and loads each image from its new tag.
 */
#include "levels/shared/SpatialPieces.h"

#include <cstdio>

namespace spatial {

int firstHit(eng::Sprite* const* sprites, int count, eng::Vec2 p, int skip) {
    for (int i = 0; i < count; ++i) {
        if (i != skip && sprites[i]->getBoundingBox().containsPoint(p)) return i;
    }
    return -1;
}

std::string imageName(const char* format, int n) {
    char path[64];
    // A path longer than 63 characters is cut to fit.
    std::snprintf(path, sizeof path, format, n);
    return path;
}

void swapPictures(eng::Sprite* a, eng::Sprite* b, const ImageOf& image) {
    // Both tags are read before either is set: 3 and 7 become 7 and 3.
    int ta = a->getTag();
    int tb = b->getTag();
    a->setTag(tb);
    a->setTexture(image(tb));
    b->setTag(ta);
    b->setTexture(image(ta));
}

void swapPicturesGliding(eng::Sprite* a, eng::Sprite* b, const ImageOf& image, eng::Vec2 toA,
                         eng::Vec2 toB, float seconds) {
    eng::Vec2 pa = a->getPosition();
    eng::Vec2 pb = b->getPosition();
    swapPictures(a, b, image);
    a->setPosition(pb);
    b->setPosition(pa);
    a->runAction(eng::MoveTo::create(seconds, toA));
    b->runAction(eng::MoveTo::create(seconds, toB));
}

}  // namespace spatial

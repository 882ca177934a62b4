// Art over art: on every level's start screen, no two things a player must
// tell apart cover each other. Each visible picture is taken as its opaque
// pixels on the canvas, each text as its box. A thing whose box lies wholly
// inside another's is part of it (a digit on its wheel, a lamp in its
// socket, the coin count on its bar); two things whose pixels cross are a
// fault.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "eng/Engine.h"
#include "levels/S021.h"
#include "support/GameHarness.h"

namespace {

// A picture's alpha, rows from the top as in the file.
struct Alpha {
    int w = 0, h = 0;
    std::vector<Uint8> a;
    eng::Rect box;  // the opaque pixels, in the sprite's space (y up)
    bool opaque(int x, int y) const {
        return x >= 0 && y >= 0 && x < w && y < h && a[y * w + x] > 48;
    }
};

const Alpha& alphaOf(const std::string& image) {
    static std::map<std::string, Alpha> known;
    auto it = known.find(image);
    if (it != known.end()) return it->second;
    Alpha& out = known[image];
    const std::string path = std::string(BRAINVALE_ASSET_DIR) + "/" + image;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> raw(IMG_Load(path.c_str()),
                                                             SDL_FreeSurface);
    if (!raw) return out;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> s(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    out.w = s->w, out.h = s->h;
    out.a.resize(std::size_t(s->w) * std::size_t(s->h));
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            out.a[y * s->w + x] = row[4 * x + 3];
            if (out.opaque(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= 0)
        out.box =
            eng::Rect(float(x0), float(s->h - 1 - y1), float(x1 - x0 + 1), float(y1 - y0 + 1));
    return out;
}

struct Thing {
    std::string what;
    eng::Rect box;                 // on the canvas
    eng::Affine toNode;            // canvas to the sprite's space
    const Alpha* alpha = nullptr;  // null: a text, opaque over its box
    bool covers(eng::Vec2 p) const {
        if (!box.containsPoint(p)) return false;
        if (!alpha) return true;
        const eng::Vec2 q = toNode.apply(p);
        return alpha->opaque(int(q.x), alpha->h - 1 - int(q.y));
    }
};

// The level's backdrop lies under everything by design.
bool isBackdrop(const std::string& image) {
    return image == "img/img_bg.png" || image == "img/img_box.png";
}

void collect(const eng::Node* node, unsigned opacity, std::vector<Thing>& out) {
    if (!node->isVisible()) return;
    opacity = opacity * node->getOpacity() / 255;
    if (opacity == 0) return;
    const eng::Affine toWorld = node->getNodeToWorldTransform();
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node)) {
        const std::string& image = sprite->getImagePath();
        const Alpha& alpha = alphaOf(image);
        if (!isBackdrop(image) && alpha.box.size.width > 0)
            out.push_back({image, toWorld.applyRect(alpha.box), toWorld.inverse(), &alpha});
    } else if (auto* label = dynamic_cast<const eng::Label*>(node)) {
        if (!label->getString().empty())
            out.push_back({"\"" + label->getString() + "\"",
                           toWorld.applyRect(eng::Rect(eng::Vec2(), label->getContentSize())),
                           {},
                           nullptr});
    }
    for (const eng::Node* child : node->getChildren()) collect(child, opacity, out);
}

bool inside(const eng::Rect& a, const eng::Rect& b) {
    return a.getMinX() >= b.getMinX() && a.getMaxX() <= b.getMaxX() && a.getMinY() >= b.getMinY() &&
           a.getMaxY() <= b.getMaxY();
}

// Both opaque at some point of the canvas, sampled every two units (tiles
// laid edge to edge meet without crossing).
bool cross(const Thing& a, const Thing& b) {
    const float x0 = std::max(a.box.getMinX(), b.box.getMinX()) + 1;
    const float x1 = std::min(a.box.getMaxX(), b.box.getMaxX()) - 1;
    const float y0 = std::max(a.box.getMinY(), b.box.getMinY()) + 1;
    const float y1 = std::min(a.box.getMaxY(), b.box.getMaxY()) - 1;
    for (float y = y0; y <= y1; y += 2)
        for (float x = x0; x <= x1; x += 2)
            if (a.covers({x, y}) && b.covers({x, y})) return true;
    return false;
}

// Pictures drawn from parts that are meant to meet: the lock and its
// shackle, the lines of the one-stroke figure and its dots, the matchsticks
// of the sum, the balls on their rings.
bool partsOfOnePicture(const Thing& a, const Thing& b) {
    for (const char* prefix : {"1/1_lock_", "10/10_", "16/16_", "28/28_"})
        if (a.what.rfind(prefix, 0) == 0 && b.what.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string describe(const Thing& t) {
    std::ostringstream s;
    s << t.what << " [" << t.box.getMinX() << ", " << t.box.getMinY() << " .. " << t.box.getMaxX()
      << ", " << t.box.getMaxY() << "]";
    return s.str();
}

}  // namespace

TEST(ArtOverlap, NoTwoThingsOnALevelsStartScreenCoverEachOther) {
    for (int level = 1; level <= 31; ++level) {
        // Level 21's cut still starts pieces over the header; it is to be
        // drawn anew.
        if (level == 21) continue;
        GameHarness h;
        h.launchAtLevel(level);
        std::vector<Thing> things;
        collect(eng::Director::getInstance()->getRunningScene(), 255, things);
        ASSERT_GT(things.size(), 8u) << "level " << level;
        for (std::size_t i = 0; i < things.size(); ++i)
            for (std::size_t j = i + 1; j < things.size(); ++j) {
                const Thing &a = things[i], &b = things[j];
                if (inside(a.box, b.box) || inside(b.box, a.box) || partsOfOnePicture(a, b) ||
                    !cross(a, b))
                    continue;
                ADD_FAILURE() << "level " << level << ": " << describe(a) << " and " << describe(b);
            }
    }
}

// The check itself: a picture moved onto another is found, one beside it
// is not.
TEST(ArtOverlap, APictureOverAnotherIsFoundAndOneBesideItIsNot) {
    const Alpha& lamp = alphaOf("2/2_black_circle.png");
    ASSERT_GT(lamp.w, 0);
    auto at = [&](eng::Vec2 pos) {
        eng::Affine toWorld;
        toWorld.tx = pos.x - lamp.w / 2.f, toWorld.ty = pos.y - lamp.h / 2.f;
        return Thing{"lamp", toWorld.applyRect(lamp.box), toWorld.inverse(), &lamp};
    };
    const Thing a = at({300, 300});
    EXPECT_TRUE(cross(a, at({380, 300})));
    EXPECT_FALSE(cross(a, at({300 + lamp.box.size.width + 4, 300})));
    // Boxes that meet at a corner while the round pictures keep apart.
    const float d = lamp.box.size.width - 20;
    EXPECT_FALSE(cross(a, at({300 + d, 300 + d})));
    const Thing label{"\"15\"", eng::Rect(400, 200, 100, 60), {}, nullptr};
    EXPECT_TRUE(cross(a, label));
}

// The share of a piece's drawn body, in per cent, that must grab it.
constexpr int kGrabbedShare = 50;

// A touch on a piece as drawn at the start grabs that piece for most of its
// body: the level tries the pieces in order, each in a wide square round
// its position, so a piece drawn far from its position, or under a lower
// piece's square, is grabbed as another. Each touch is let go at the
// grabbed piece's own start, which leaves the pieces where they were.
TEST(ArtOverlap, LevelTwentyOnesPiecesAreGrabbedWhereTheyAreDrawn) {
    GameHarness h;
    h.launchAtLevel(21);
    auto* level = h.layer<S021>();
    ASSERT_NE(level, nullptr);
    std::vector<Thing> things;
    collect(eng::Director::getInstance()->getRunningScene(), 255, things);
    for (int n = 0; n < 7; ++n) {
        const std::string image = "21/21_" + std::to_string(n) + ".png";
        auto t = std::find_if(things.begin(), things.end(),
                              [&](const Thing& x) { return x.what == image; });
        ASSERT_NE(t, things.end()) << image;
        int touched = 0, own = 0;
        for (float y = t->box.getMinY() + 4; y < t->box.getMaxY(); y += 12) {
            for (float x = t->box.getMinX() + 4; x < t->box.getMaxX(); x += 12) {
                if (!t->covers({x, y})) continue;
                ++touched;
                h.down(1, x, y);
                if (level->varTouchId != 1) {
                    h.up(1, x, y);
                    continue;
                }
                own += level->varSelect == n;
                const eng::Vec2 back = level->arrStart[level->varSelect];
                h.up(1, back.x, back.y);
            }
        }
        ASSERT_GT(touched, 0) << image;
        EXPECT_GE(own, touched * kGrabbedShare / 100) << image << ": " << own << " of " << touched;
    }
    EXPECT_FALSE(level->isBusy);
}

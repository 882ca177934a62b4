// The notes a program shows over the scene: small text in a dark box near
// the foot of the view, the newest lowest, at the same pixel size whatever
// the window's scale, fading out and then gone.
#include <limits>

#include "FakePlatform.h"
#include "eng/ScreenNotes.h"

using namespace eng;

namespace {

struct Drawn {
    std::vector<fake::Renderer::Op> texts, boxes;
};

Drawn draw(ScreenNotes& notes, const View& view, double now) {
    fake::Graphics gfx;
    fake::Renderer r;
    r.beginFrame();
    notes.draw(r, gfx, view, "font.ttf", now);
    Drawn d;
    for (const auto& op : r.ops) (op.what == "fill" ? d.boxes : d.texts).push_back(op);
    return d;
}

View portrait(float w, float h) {
    View v("notes", Size(w, h), Size(1080, 1920));
    v.setDesignResolutionSize(1080, 1920, FitPolicy::FixedWidth);
    return v;
}

}  // namespace

TEST(ScreenNotes, SmallTextNearTheFootTheNewestLowest) {
    for (Size frame : {Size(540, 960), Size(1080, 1920)}) {
        const View view = portrait(frame.width, frame.height);
        ScreenNotes notes;
        notes.post("first", 10.0);
        notes.post("second", 11.0);
        Drawn d = draw(notes, view, 11.5);
        ASSERT_EQ(d.texts.size(), 2u);
        ASSERT_EQ(d.boxes.size(), 2u);
        EXPECT_EQ(d.texts[0].what, "text:second");
        EXPECT_EQ(d.texts[1].what, "text:first");
        // One texel a pixel: drawn at a design unit per 1 / scale.
        EXPECT_FLOAT_EQ(d.texts[0].toWorld.a, 1.f / view.getScale());
        // Near the foot, the newest below the older one.
        const Vec2 newest = view.worldToScreen({d.boxes[0].toWorld.tx, d.boxes[0].toWorld.ty});
        const Vec2 older = view.worldToScreen({d.boxes[1].toWorld.tx, d.boxes[1].toWorld.ty});
        EXPECT_GT(newest.y, frame.height * 0.9f);
        EXPECT_LT(newest.y, frame.height);
        EXPECT_LT(older.y, newest.y);
        EXPECT_GT(newest.x, 0);
        EXPECT_LT(newest.x, frame.width / 2);
        EXPECT_EQ(d.texts[0].opacity, 255);
    }
}

TEST(ScreenNotes, FadeAfterAFewSecondsAndGo) {
    const View view = portrait(540, 960);
    ScreenNotes notes;
    notes.post("bought", 100.0);
    const double fadeStart = 100.0 + ScreenNotes::kShown;
    EXPECT_TRUE(notes.showing(100.0));
    EXPECT_TRUE(notes.showing(fadeStart + ScreenNotes::kFade / 2));
    EXPECT_FALSE(notes.showing(fadeStart + ScreenNotes::kFade + 0.01));
    struct Case {
        double at;
        int opacity;  // -1: not drawn
    };
    const Case cases[] = {
        {100.0, 255},
        {fadeStart, 255},
        {fadeStart + ScreenNotes::kFade / 2, 128},
        {fadeStart + ScreenNotes::kFade + 0.01, -1},
    };
    for (const Case& c : cases) {
        Drawn d = draw(notes, view, c.at);
        if (c.opacity < 0) {
            EXPECT_TRUE(d.texts.empty()) << c.at;
            continue;
        }
        ASSERT_EQ(d.texts.size(), 1u) << c.at;
        EXPECT_NEAR(d.texts[0].opacity, c.opacity, 1) << c.at;
        EXPECT_NEAR(d.boxes[0].opacity, c.opacity, 1) << c.at;
    }
    EXPECT_TRUE(notes.shown(200.0).empty());
}

TEST(ScreenNotes, NeedFramesOnlyWhileTheyFadeAndOnceWhenGone) {
    const View view = portrait(540, 960);
    ScreenNotes notes;
    EXPECT_EQ(notes.nextChange(0.0), std::numeric_limits<double>::infinity());
    notes.post("bought", 100.0);
    notes.post("watched", 101.0);
    EXPECT_DOUBLE_EQ(notes.nextChange(100.5), ScreenNotes::kShown - 0.5);  // the first to fade
    EXPECT_EQ(notes.nextChange(100.0 + ScreenNotes::kShown + 0.1), 0.0);
    // Faded but still held: one more frame takes it away.
    const double gone = 101.0 + ScreenNotes::kShown + ScreenNotes::kFade + 0.1;
    EXPECT_EQ(notes.nextChange(gone), 0.0);
    draw(notes, view, gone);
    EXPECT_EQ(notes.nextChange(gone), std::numeric_limits<double>::infinity());
}

TEST(ScreenNotes, AtMostThreeTheOldestGoesFirst) {
    ScreenNotes notes;
    for (int i = 1; i <= 4; ++i) notes.post("note " + std::to_string(i), i * 0.1);
    const auto shown = notes.shown(0.5);
    ASSERT_EQ(shown.size(), ScreenNotes::kMax);
    EXPECT_EQ(shown.front().text, "note 2");
    EXPECT_EQ(shown.back().text, "note 4");
}

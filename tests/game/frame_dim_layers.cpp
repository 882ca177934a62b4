// The black layers under dialogs and panels cover the whole visible screen
// on every screen shape, not only the 1080 x 1920 canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "eng/Engine.h"
#include "screens/SceneRate.h"
#include "screens/SceneShop.h"
#include "support/GameHarness.h"

namespace {

// Visible is the screen divided by the smaller of width / 1080 and height / 1920, so the canvas
// always fits. For 1536 x 2048 the ratios are 1.42 and 1.07; dividing by 2048 / 1920 gives 1440 x
// 1920.
struct Shape {
    eng::Size screen;
    eng::Size visible;  // design units
};

// 9:16, 3:4 (wider) and 9:20 (taller).
const Shape kShapes[] = {
    {{1080, 1920}, {1080, 1920}},
    {{1536, 2048}, {1440, 1920}},
    {{1080, 2400}, {1080, 2400}},
};

struct Case {
    const char* what;
    std::function<void(GameHarness&)> open;
};

// A failed assertion returns from this helper only, so the test body still runs on and reports its
// own failures.
void showScene(GameHarness& h, eng::Scene* scene, const std::string& name) {
    eng::Director::getInstance()->replaceScene(scene);
    ASSERT_TRUE(h.waitUntilBuilt(name));
}

const Case kCases[] = {
    {"pause menu", [](GameHarness& h) { h.launchAtLevel(3), h.back(); }},
    {"free coins", [](GameHarness& h) { h.launchAtLevel(3), h.tap(100, 1640); }},
    {"settings panel",
     [](GameHarness& h) {
         h.launch();
         // The tap has to wait for the build, since a scene that is not built yet does not react
         // to it.
         ASSERT_TRUE(h.waitUntilBuilt("SceneHome"));
         h.tap(100, 1800);
     }},
    {"shop",
     [](GameHarness& h) { h.launch(), showScene(h, SceneShop::createScene(), "SceneShop"); }},
    {"rate dialog",
     [](GameHarness& h) { h.launch(), showScene(h, SceneRate::createScene(), "SceneRate"); }},
};

// The dialog's layer stays on the canvas (what it carries is laid out
// there); it and its bands cover the visible screen once, without overlap.
TEST(DimLayers, CoverTheVisibleScreenOnce) {
    for (const Shape& shape : kShapes) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(int(shape.screen.width)) +
                         "x" + std::to_string(int(shape.screen.height)));
            GameHarness::Options opts;
            opts.screen = shape.screen;
            GameHarness h(opts);
            c.open(h);
            eng::ColorLayer* dialog = nullptr;
            // The bounds start inside out, so the first layer found sets all four.
            float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f, area = 0;
            for (eng::Node* n : h.findAll("ColorLayer")) {
                // Bands are children of the dialog's layer, so the layer whose parent is of
                // another kind is the dialog itself.
                if (n->getParent()->kind() != "ColorLayer")
                    dialog = static_cast<eng::ColorLayer*>(n);
                EXPECT_EQ(n->getColor(), eng::colors::Black);
                // Bands are placed relative to their parent; world space makes their edges
                // comparable with the dialog's.
                const eng::Rect r = n->getNodeToWorldTransform().applyRect(
                    eng::Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
                minX = std::min(minX, r.getMinX());
                minY = std::min(minY, r.getMinY());
                maxX = std::max(maxX, r.getMaxX());
                maxY = std::max(maxY, r.getMaxY());
                area += r.size.width * r.size.height;
            }
            ASSERT_NE(dialog, nullptr);
            const eng::Vec2 origin = dialog->convertToWorldSpace(eng::Vec2(0, 0));
            // Half the surplus lies on each side: x is 180 at 1440 wide, y is 240 at 2400 high.
            EXPECT_NEAR(origin.x, (shape.visible.width - 1080) / 2, 0.5);
            EXPECT_NEAR(origin.y, (shape.visible.height - 1920) / 2, 0.5);
            EXPECT_NEAR(minX, 0, 0.5);
            EXPECT_NEAR(minY, 0, 0.5);
            EXPECT_NEAR(maxX, shape.visible.width, 0.5);
            EXPECT_NEAR(maxY, shape.visible.height, 0.5);
            // The bounds alone would miss a hole or an overlap: a hole lowers the sum, an overlap
            // raises it. At 1080 x 2400 the canvas gives 2073600 and the remaining 480 rows
            // 518400, together 2592000.
            EXPECT_NEAR(area, shape.visible.width * shape.visible.height, 1.0);
        }
    }
}

}  // namespace

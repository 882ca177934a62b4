// The black layers under dialogs and panels cover the whole visible screen
// on every screen shape, not only the 1080 x 1920 canvas.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "eng/Engine.h"
#include "screens/SceneRate.h"
#include "screens/SceneShop.h"
#include "support/GameHarness.h"

namespace {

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
         ASSERT_TRUE(h.waitUntilBuilt("SceneHome"));
         h.tap(100, 1800);
     }},
    {"shop",
     [](GameHarness& h) { h.launch(), showScene(h, SceneShop::createScene(), "SceneShop"); }},
    {"rate dialog",
     [](GameHarness& h) { h.launch(), showScene(h, SceneRate::createScene(), "SceneRate"); }},
};

TEST(DimLayers, CoverTheVisibleScreen) {
    for (const Shape& shape : kShapes) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(int(shape.screen.width)) +
                         "x" + std::to_string(int(shape.screen.height)));
            GameHarness::Options opts;
            opts.screen = shape.screen;
            GameHarness h(opts);
            c.open(h);
            auto layers = h.findAll("ColorLayer");
            ASSERT_EQ(layers.size(), 1u);
            auto* layer = static_cast<eng::ColorLayer*>(layers[0]);
            const eng::Rect r = layer->getNodeToWorldTransform().applyRect(
                eng::Rect(0, 0, layer->getContentSize().width, layer->getContentSize().height));
            EXPECT_NEAR(r.getMinX(), 0, 0.5);
            EXPECT_NEAR(r.getMinY(), 0, 0.5);
            EXPECT_NEAR(r.getMaxX(), shape.visible.width, 0.5);
            EXPECT_NEAR(r.getMaxY(), shape.visible.height, 0.5);
            EXPECT_EQ(layer->getColor(), eng::colors::Black);
        }
    }
}

}  // namespace

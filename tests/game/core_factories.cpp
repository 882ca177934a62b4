/*
 * Checks the ControlData helpers that build buttons, sprites and labels and attach them to a
 * parent. Some overloads hand the new node back through a pointer, which the tests inspect
 * directly; the others return nothing to the caller, so their nodes are found by image path or
 * text, or by tapping where they should stand. The nodes are added to the frame of a launched
 * game.
 */
#include <gtest/gtest.h>

#include "core/ControlData.h"
#include "support/GameHarness.h"

TEST(CoreFactories, ButtonIsTheSameImageWithAPressedLookAndCallsBack) {
    GameHarness h;
    h.launch();
    h.wait(0.6);
    eng::Menu* menu = eng::Menu::create();
    // With the menu at its parent's origin, a button's position can be used unchanged as the point
    // to tap.
    menu->setPosition(eng::Vec2(0, 0));
    h.frame()->addChild(menu, 50);
    std::vector<int> clicked;
    eng::MenuItem* item = nullptr;
    ControlData::createButton(menu, &item, "header/bh_pause.png", eng::Vec2(300, 400), 7,
                              [&clicked](eng::MenuItem* it) { clicked.push_back(it->getTag()); });
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), menu);
    EXPECT_EQ(item->getTag(), 7);
    EXPECT_EQ(item->getPosition(), eng::Vec2(300, 400));
    eng::Sprite* normal = item->getNormalImage();
    eng::Sprite* pressed = item->getSelectedImage();
    ASSERT_TRUE(normal && pressed);
    // The two looks must be separate sprites, because they differ in opacity: 255 for the normal
    // one, 200 for the pressed one.
    EXPECT_NE(normal, pressed);
    EXPECT_EQ(normal->getImagePath(), "header/bh_pause.png");
    EXPECT_EQ(pressed->getImagePath(), "header/bh_pause.png");
    EXPECT_EQ(normal->getOpacity(), 255);
    EXPECT_EQ(pressed->getOpacity(), 200);
    EXPECT_EQ(pressed->getScale(), normal->getScale());
    EXPECT_EQ(pressed->getColor(), normal->getColor());

    // This overload gives no item back, so the tap below is what shows that the button exists and
    // works.
    ControlData::createButton(menu, "header/bh_pause.png", eng::Vec2(800, 400), 8,
                              [&clicked](eng::MenuItem* it) { clicked.push_back(it->getTag()); });
    h.tap(300, 400);
    h.tap(800, 400);
    // The tags arrive in tapping order, which shows that each callback was handed its own item.
    EXPECT_EQ(clicked, (std::vector<int>{7, 8}));
}

TEST(CoreFactories, SpritesAndLabelsArePlacedAndAdded) {
    GameHarness h;
    h.launch();
    eng::Node* parent = eng::Node::create();
    h.frame()->addChild(parent);

    eng::Sprite* plain = nullptr;
    ControlData::createSprite(parent, &plain, "img/img_box.png", eng::Vec2(10, 20), 3);
    // The third argument is a scale here, and no pointer comes back, so the sprite is looked up by
    // its path.
    ControlData::createSprite(parent, "img/img_bg.png", 2, eng::Vec2(540, 960), 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getParent(), parent);
    EXPECT_EQ(plain->getLocalZOrder(), 3);
    EXPECT_EQ(plain->getPosition(), eng::Vec2(10, 20));
    eng::Sprite* big = h.findSprite("img/img_bg.png");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->getScale(), 2.f);
    eng::Size image = big->getContentSize();
    eng::Rect box = big->getBoundingBox();
    // The content size ignores the scale while the bounding box includes it, hence the factor 2.
    // The box is centred on (540, 960), so the position given is that of the sprite's middle.
    EXPECT_FLOAT_EQ(box.size.width, 2 * image.width);
    EXPECT_FLOAT_EQ(box.getMidX(), 540);
    EXPECT_FLOAT_EQ(box.getMidY(), 960);

    ControlData::createFontsTTF(parent, "LEVEL", ControlData::kFont, 60, eng::Vec2(540, 1800), 4);
    eng::Label* text = h.findLabel("LEVEL");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getFontPath(), ControlData::kFont);
    EXPECT_FLOAT_EQ(text->getFontSize(), 60.f);
    EXPECT_EQ(text->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(text->getPosition(), eng::Vec2(540, 1800));
    EXPECT_EQ(text->getLocalZOrder(), 4);

    eng::Label* coins = nullptr;
    // Neither text nor font is passed, so the label must start with the defaults checked below.
    // The anchor (0, 0.5) puts its left edge at x = 200, and a longer number grows to the right.
    ControlData::createFontsTTF(parent, &coins, 48, eng::Vec2(0, 0.5f), eng::Vec2(200, 1850), 5);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "000");
    EXPECT_EQ(coins->getFontPath(), "fonts/fonts_games.TTF");
    EXPECT_FLOAT_EQ(coins->getFontSize(), 48.f);
    EXPECT_EQ(coins->getAnchorPoint(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(coins->getPosition(), eng::Vec2(200, 1850));
    EXPECT_EQ(coins->getParent(), parent);
    EXPECT_EQ(coins->getLocalZOrder(), 5);
}

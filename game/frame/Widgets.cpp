#include "frame/Widgets.h"

#include "core/ControlAudio.h"
#include "core/ControlData.h"

namespace widgets {

eng::Menu* addMenu(eng::Node* parent, int z) {
    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(eng::Vec2(0, 0));
    parent->addChild(menu, z);
    return menu;
}

eng::Label* addLabel(eng::Node* parent, int size, eng::Vec2 anchor, eng::Vec2 pos, int z,
                     const std::string& text) {
    eng::Label* label = nullptr;
    ControlData::createFontsTTF(parent, &label, size, anchor, pos, z);
    label->setString(text);
    return label;
}

eng::Label* addLabel(eng::Node* parent, int size, eng::Vec2 anchor, eng::Vec2 pos, int z,
                     const std::string& text, const eng::Color4& colour) {
    eng::Label* label = addLabel(parent, size, anchor, pos, z, text);
    label->setTextColor(colour);
    return label;
}

eng::ColorLayer* addDimLayer(eng::Node* parent, uint8_t alpha, int z) {
    const eng::Color4 colour{0, 0, 0, alpha};
    eng::ColorLayer* layer = eng::ColorLayer::create(colour, 1080, 1920);
    layer->setPosition(eng::Vec2(0, 0));
    parent->addChild(layer, z);
    // The layer carries the dialog, laid out on the canvas; on screens not
    // shaped 9:16 the bands beside or above the canvas get the same dim.
    const eng::Vec2 o = layer->convertToNodeSpace(eng::Vec2(0, 0));
    const eng::Size v = eng::Director::getInstance()->getVisibleSize();
    // Sizes up to half a unit are skipped, which drops zero and negative ones too. With an
    // unscaled canvas centred in a 1200 x 1920 view, o is (-60, 0): the left and right bands are
    // 60 wide (-60 + 1200 - 1080) and the other two 0 high.
    auto band = [&](float x, float y, float w, float h) {
        if (w <= 0.5f || h <= 0.5f) return;
        eng::ColorLayer* b = eng::ColorLayer::create(colour, w, h);
        b->setPosition(eng::Vec2(x, y));
        layer->addChild(b, -1);
    };
    // Side bands take the full height, the other two only the canvas width, so no strip is dimmed
    // twice.
    band(o.x, o.y, -o.x, v.height);                   // left
    band(1080, o.y, o.x + v.width - 1080, v.height);  // right
    band(0, o.y, 1080, -o.y);                         // below
    band(0, 1920, 1080, o.y + v.height - 1920);       // above
    return layer;
}

void showMusicIcon(eng::Sprite* icon) {
    if (!icon) return;
    icon->setTexture(ControlAudio::isMusic ? "img/img_btn_mon.png" : "img/img_btn_moff.png");
}

void showSoundIcon(eng::Sprite* icon) {
    if (!icon) return;
    icon->setTexture(ControlAudio::isSound ? "img/img_btn_aon.png" : "img/img_btn_aoff.png");
}

void switchMusic(void (*startMusic)()) {
    ControlAudio::isMusic = !ControlAudio::isMusic;
    // Stored at once: the app may be quit before the home screen is built.
    ControlData::saveAudio();
    // The flip comes first so that startMusic sees the new value; it is called even when music was
    // just turned off.
    ControlAudio::stopBackGround();
    startMusic();
}

void switchSound() {
    ControlAudio::isSound = !ControlAudio::isSound;
    ControlData::saveAudio();
}

std::string coinsText() {
    return std::to_string(ControlData::varJewel);
}

void flyCoins(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, int z) {
    constexpr int kCoins = 5;
    const eng::Vec2 way = to - from;
    // Each takes a slightly different bend, so that they read as a handful.
    const eng::Vec2 side(-way.y * 0.18f, way.x * 0.18f);
    for (int i = 0; i < kCoins; ++i) {
        eng::Sprite* coin = eng::Sprite::create("img/img_coin_fly.png");
        const float spread = static_cast<float>(i - kCoins / 2);
        coin->setPosition(from + eng::Vec2(spread * 22.f, (i % 2) * 18.f));
        parent->addChild(coin, z);
        const eng::Vec2 bend = from + way * 0.45f + side * (1.f - 0.35f * spread);
        coin->runAction(
            eng::Sequence::create({eng::DelayTime::create(0.06f * static_cast<float>(i)),
                                   eng::MoveTo::create(0.28f, bend), eng::MoveTo::create(0.3f, to),
                                   eng::FadeOut::create(0.08f),
                                   eng::CallFunc::create([coin] { coin->removeFromParent(); })}));
    }
}

// The flag is shared: the first label refreshed after a change clears it, and a label polled later
// keeps its old text.
void refreshCoins(eng::Label* label) {
    if (!ControlData::isJewelUpdate) return;
    ControlData::isJewelUpdate = false;
    label->setString(coinsText());
}

}  // namespace widgets

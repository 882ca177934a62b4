#include "core/Navigator.h"

#include "core/ControlData.h"

namespace {

void replaceWith(eng::Scene* scene, const char* route, int number) {
    if (!scene) {
        eng::log("navigator: no scene for %s %d", route, number);
        return;
    }
    eng::Director::getInstance()->replaceScene(scene);
}

bool ready(const std::vector<std::string>& assets) {
    for (const std::string& a : assets)
        if (!eng::Assets::ready(a)) return false;
    return true;
}

// The level backdrop with a pulsing "Loading..." line, looking every tenth of a second
// whether `assets` are here; then the scene `make` makes takes its place.
eng::Scene* loadingScene(const std::vector<std::string>& assets, std::function<eng::Scene*()> make,
                         const char* route, int number) {
    eng::Scene* scene = eng::Scene::create();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    eng::Layer* canvas = eng::Layer::create();
    canvas->setPosition(
        eng::Vec2(0.5f * (visible.width - 1080.f), 0.5f * (visible.height - 1920.f)));
    scene->addChild(canvas);
    ControlData::createSprite(canvas, "img/img_bg.png", 2, eng::Vec2(540, 960), 0);
    eng::Label* line = nullptr;
    ControlData::createFontsTTF(canvas, &line, 70, eng::Vec2(0.5f, 0.5f), eng::Vec2(540, 960), 1);
    if (line) {
        line->setTextColor(eng::Color4{78, 55, 31, 255});
        line->setString("Loading...");
        line->runAction(eng::RepeatForever::create(
            eng::Sequence::create({eng::FadeOut::create(0.6f), eng::FadeIn::create(0.6f)})));
    }
    // Until the replacement; the schedule ends with this scene.
    auto replaced = std::make_shared<bool>(false);
    canvas->schedule(
        [=](float) {
            if (*replaced || !ready(assets)) return;
            *replaced = true;
            replaceWith(make(), route, number);
        },
        0.1f, "wait");
    return scene;
}

}  // namespace

void Navigator::add(Screen screen, ScreenFactory create, const char* assets) {
    screens_[screen] = create;
    assets_[screen] = assets;
}

void Navigator::addLevels(LevelFactory create) {
    levels_ = create;
}

void Navigator::addShared(const char* assets) {
    for (const char*& slot : shared_) {
        if (slot && std::string(slot) == assets) return;  // registered again
        if (!slot) {
            slot = assets;
            return;
        }
    }
    eng::log("navigator: no room for the shared folder \"%s\"", assets);
}

std::vector<std::string> Navigator::withShared(std::string own) const {
    std::vector<std::string> out;
    if (!own.empty()) out.push_back(std::move(own));
    for (const char* s : shared_)
        if (s) out.emplace_back(s);
    return out;
}

std::vector<std::string> Navigator::assetsOf(Screen screen) const {
    return withShared(assets_[screen] ? assets_[screen] : "");
}

std::vector<std::string> Navigator::assetsOfLevel(int level) const {
    return withShared(std::to_string(level));
}

eng::Scene* Navigator::create(Screen screen) const {
    ScreenFactory f = screens_[screen];
    return f ? f() : nullptr;
}

eng::Scene* Navigator::createLevel(int level) const {
    return levels_ ? levels_(level) : nullptr;
}

void Navigator::go(std::vector<std::string> assets, std::function<eng::Scene*()> make,
                   const char* route, int number) const {
    if (ready(assets)) {
        replaceWith(make(), route, number);
        return;
    }
    std::string missing;
    for (const std::string& a : assets) {
        if (eng::Assets::ready(a)) continue;
        eng::Assets::fetch(a);
        missing += (missing.empty() ? "\"" : ", \"") + a + "\"";
    }
    eng::log("navigator: %s %d waits for its assets (%s)", route, number, missing.c_str());
    replaceWith(loadingScene(assets, std::move(make), route, number), route, number);
}

void Navigator::show(Screen screen) const {
    go(
        assetsOf(screen), [this, screen] { return create(screen); }, "screen", screen);
}

void Navigator::showLevel(int level) const {
    go(
        assetsOfLevel(level), [this, level] { return createLevel(level); }, "level", level);
}

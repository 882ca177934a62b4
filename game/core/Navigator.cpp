/*
 * Keeps a function pointer for each screen and one for the levels, and builds a fresh scene from
 * them on request. A pointer that was not set gives a null scene, which ends in a log line and
 * leaves the director alone.
 */
#include "core/Navigator.h"

namespace {

void replaceWith(eng::Scene* scene, const char* route, int number) {
    if (!scene) {
        eng::log("navigator: no scene for %s %d", route, number);
        return;
    }
    eng::Director::getInstance()->replaceScene(scene);
}

}  // namespace

void Navigator::add(Screen screen, ScreenFactory create) {
    screens_[screen] = create;
}

void Navigator::addLevels(LevelFactory create) {
    levels_ = create;
}

eng::Scene* Navigator::create(Screen screen) const {
    ScreenFactory f = screens_[screen];
    return f ? f() : nullptr;
}

eng::Scene* Navigator::createLevel(int level) const {
    return levels_ ? levels_(level) : nullptr;
}

void Navigator::show(Screen screen) const {
    replaceWith(create(screen), "screen", screen);
}

void Navigator::showLevel(int level) const {
    replaceWith(createLevel(level), "level", level);
}

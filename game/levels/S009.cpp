#include "levels/S009.h"

#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/LockLevel.h"
#include "levels/shared/NotePaper.h"

namespace {
// With the note open, a box tap only closes it; the paper button is silent.
constexpr CodeLock kLock = {
    .symbols = CodeLock::Letters,
    .count = 3,
    .code = {14, 13, 4},  // O N E
    .noteTap = CodeLock::OnlyCloses,
    .boxAt = [](int i) { return eng::Vec2(300 + 240 * i, 960); },
    .back = "9/9_textbox1.png",
    .backZ = 0,
    .button = "9/9_textbox2.png",
    .labelSize = 160,
    .labelZ = 3,
    .labelColour = eng::colors::Black,
};
}  // namespace

void S009::initGames() {
    backdrop::add(this, 0);

    eng::Menu* menu = widgets::addMenu(this, 2);
    buildLock(kLock, menu);
    addPaperButton(menu, eng::Vec2(700, 1460));

    spritePaper = NotePaper::create(this);
    const char* const lines[4] = {"1=5", "2=10", "3=15", "5=?"};
    for (int i = 0; i < 4; ++i) {
        eng::Label* line = nullptr;
        ControlData::createFontsTTF(spritePaper, &line, 120, eng::Vec2(0.5f, 0.5f),
                                    eng::Vec2(500, 600 - 140 * i), 4);
        line->setString(lines[i]);
        line->setColor(eng::Color3{71, 68, 60});
    }
    NotePaper::fold(spritePaper, 0.8f);
}

// The common back key, also ignored once the level is won; the note stays.
void S009::onKeyReleased(eng::KeyCode key) {
    if (isDone) return;
    LevelShell::onKeyReleased(key);
}

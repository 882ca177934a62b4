// The pause menu of a level: the music and sound switches, home, resume,
// and the grid of every level to jump to an unlocked one.
#include <algorithm>
#include <string>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/Widgets.h"

namespace {
constexpr int kGridCells = 50;
}  // namespace

void LayerHeader::initLayerPause() {
    if (!openDialog(180, "pause")) return;

    ControlData::createSprite(layerDialog, "img/img_dialog.png", eng::Vec2(540, 960), 0);
    ControlData::createSprite(layerDialog, "img/img_texbox.png", eng::Vec2(540, 1000), 0);
    addTitle("MENU");
    eng::Menu* menu = widgets::addMenu(layerDialog, 0);
    ControlData::createButton(menu, "img/img_btn_aon.png", eng::Vec2(340, 740), 0,
                              [this](eng::MenuItem* item) { buttonMusic(item); });
    ControlData::createButton(menu, "img/img_btn_aon.png", eng::Vec2(540, 740), 0,
                              [this](eng::MenuItem* item) { buttonSound(item); });
    ControlData::createButton(menu, "img/img_btn_home.png", eng::Vec2(740, 740), 0,
                              [this](eng::MenuItem* item) { buttonHome(item); });
    ControlData::createSprite(layerDialog, &spriteMusic, "img/img_btn_aon.png", eng::Vec2(340, 740),
                              3);
    ControlData::createSprite(layerDialog, &spriteSound, "img/img_btn_mon.png", eng::Vec2(540, 740),
                              3);
    ControlData::createButton(menu, "img/img_btn_resume.png", eng::Vec2(540, 440), 0,
                              [this](eng::MenuItem* item) { buttonCloseDialog(item); });

    eng::ScrollView* grid = eng::ScrollView::create(eng::Size(900, 260));
    grid->setDirection(eng::ScrollView::Direction::Horizontal);
    grid->setInnerContainerSize(eng::Size(10200, 260));
    grid->setBounceEnabled(true);
    grid->setPosition(eng::Vec2(90, 870));
    layerDialog->addChild(grid, 3);

    eng::Node* content = grid->getContainer();
    const int unlocked = ControlData::varLevel;
    for (int level = 1; level <= kGridCells; ++level) {
        const float x = 200.f * level - 100.f;
        const char* image =
            level > unlocked ? "img/img_level_lock.png" : "img/img_level_unlock.png";
        if (level < unlocked)
            ControlData::createSprite(content, "img/img_level_pass.png", eng::Vec2(x + 40, 90), 5);
        else if (level > unlocked)
            ControlData::createSprite(content, "img/img_lock_ic.png", eng::Vec2(x + 40, 90), 5);

        eng::Label* number =
            widgets::addLabel(content, 120, widgets::kCentred, eng::Vec2(x, 130), 4,
                              std::to_string(level), eng::Color4{255, 255, 255, 255});
        number->enableOutline(widgets::kBlack, 2);

        // Added after its badge and label so that both are drawn over it.
        eng::Button* cell = eng::Button::create(image, image);
        cell->setTag(level);
        cell->setPosition(eng::Vec2(x, 130));
        cell->addTouchEventListener(
            [this](eng::Button* b, eng::Button::TouchPhase phase) { gridTap(b, phase); });
        content->addChild(cell, 0);
    }
    // The highest unlocked level in the middle of the view, within the content.
    const float offset = std::min(0.f, std::max(550.f - 200.f * unlocked, -9300.f));
    grid->setContentOffset(eng::Vec2(offset, 0));
    eng::logDebug("level grid: %d cells, varLevel %d, offset %.0f", kGridCells, unlocked, offset);

    loadSoundImg();
    loadMusicImg();
}

void LayerHeader::gridTap(eng::Button* cell, eng::Button::TouchPhase phase) {
    if (phase != eng::Button::TouchPhase::Ended) return;
    if (isBusy || isGameOver) return;
    const int level = cell->getTag();
    if (level > ControlData::varLevel) return;  // locked cells give no feedback
    isBusy = true;
    ControlData::varLevelPlay = level;
    ControlData::saveLevel(level);
    // The dialog is left open: it goes with this scene.
    ControlData::sendLevel(ControlData::varLevelPlay);
}

void LayerHeader::buttonMusic(eng::MenuItem* /*item*/) {
    widgets::switchMusic(ControlAudio::runMusicPlay);
    loadMusicImg();
}

void LayerHeader::buttonSound(eng::MenuItem* /*item*/) {
    widgets::switchSound();
    // Heard only when sound has just been switched on.
    ControlAudio::runSoundButton();
    loadSoundImg();
}

void LayerHeader::buttonHome(eng::MenuItem* /*item*/) {
    if (isDialogOpen) closeDialog();
    isBusy = true;
    ControlData::navigator.show(Navigator::Home);
}

void LayerHeader::loadMusicImg() {
    widgets::showMusicIcon(spriteMusic);
}

void LayerHeader::loadSoundImg() {
    widgets::showSoundIcon(spriteSound);
}

#include "levels/S026.h"

#include <cstdlib>
#include <vector>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/Widgets.h"
#include "levels/shared/Backdrop.h"
#include "levels/shared/SpatialPieces.h"

namespace {
std::string face(int picture) {
    return spatial::imageName("26/26_%d.png", picture);
}
}  // namespace

eng::Vec2 S026::getPosCard(int i) {
    return eng::Vec2(180 + 120 * (i % 7), 1140 - 180 * (i / 7));
}

void S026::initGames() {
    varSelect = -1;
    numItem = 28;
    backdrop::add(this, 0);
    eng::Menu* menu = widgets::addMenu(this, 0);
    for (int i = 0; i < numItem; ++i) {
        ControlData::createButton(menu, &arrItems[i], "26/26_00.png", getPosCard(i), i,
                                  [this](eng::MenuItem* item) { buttonGames(item); });
        arrValue[i] = -1;
    }
    initLoadMa();
    for (int i = 0; i < numItem; ++i) {
        ControlData::createSprite(this, &arrImg[i], face(arrValue[i]), getPosCard(i), 3);
        arrImg[i]->setVisible(false);
    }
    ControlData::createSprite(this, &spriteShow, "26/26_0.png", eng::Vec2(180, 1140), 3);
    spriteShow->setOpacity(0);
}

// The platform's generator, unseeded: the same run deals the same cards.
void S026::initLoadMa() {
    for (int k = 0; k < numItem; ++k) {
        int free = 0;
        for (int i = 0; i < numItem; ++i) free += arrValue[i] == -1;
        long pick = lrand48() % free;
        for (int i = 0; i < numItem; ++i) {
            if (arrValue[i] != -1) continue;
            if (pick-- == 0) {
                arrValue[i] = k / 2;
                break;
            }
        }
    }
}

void S026::buttonGames(eng::MenuItem* item) {
    if (isBusy) return;
    ControlAudio::runSoundButtonNumber();
    int card = item->getTag();
    if (arrImg[card]->isVisible()) return;
    if (varSelect == -1 || varSelect == card) {
        // A first card; also the first card again when the hint has closed
        // it, which must not count as its own pair.
        arrImg[card]->setVisible(true);
        varSelect = card;
        return;
    }
    if (arrValue[card] == arrValue[varSelect]) {
        // The hint may have closed the first card; a found pair shows both,
        // or that card could later open only as a lone first card and the
        // level could never be won.
        arrImg[varSelect]->setVisible(true);
        varSelect = -1;
        arrImg[card]->setVisible(true);
        for (eng::Sprite* f : arrImg) {
            if (!f->isVisible()) return;
        }
        isBusy = true;
        sendNextLevel();
        return;
    }
    // A miss: the wrong card only flashes, and every card closes again.
    showImg(card);
    varSelect = -1;
    for (eng::Sprite* f : arrImg) f->setVisible(false);
}

void S026::showImg(int i) {
    // A miss while the last one still flashes gets a flash of its own, so
    // that neither is cut short or moved; the extra one goes when it is over.
    eng::Sprite* flash = spriteShow;
    const bool extra = spriteShow->getNumberOfRunningActions() > 0;
    if (extra) {
        ControlData::createSprite(this, &flash, face(arrValue[i]), getPosCard(i), 3);
        flash->setOpacity(0);
    }
    flash->setTexture(face(arrValue[i]));
    flash->setPosition(getPosCard(i));
    std::vector<eng::FiniteTimeAction*> steps = {
        eng::FadeIn::create(0.2f), eng::DelayTime::create(0.6f), eng::FadeOut::create(0.2f)};
    if (extra) steps.push_back(eng::CallFunc::create([flash] { flash->removeFromParent(); }));
    flash->runAction(eng::Sequence::create(steps));
}

void S026::getHintsItem() {
    for (int i = 0; i < numItem; ++i) {
        if (arrImg[i]) arrImg[i]->setVisible(arrValue[i] < 6);
    }
}

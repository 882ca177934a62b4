#include "core/TradeHelper.h"

#include <mutex>
#include <vector>

#include "core/ControlData.h"
#include "eng/Engine.h"

namespace {

HostBridge* gBridge = nullptr;

// Credits from the host wait here until the main thread takes them.
std::mutex gMutex;
std::vector<bool> gQueued;  // true: a coin pack, false: a rewarded video
bool gDrainPosted = false;
unsigned gEpoch = 0;  // bumped to drop what a reset left behind

void request(const char* name, const char* sig, int arg) {
    if (gBridge) gBridge->call(name, sig, arg);
}

// On the main thread: applies every credit that arrived since the last
// frame and stores the balance once (an app killed before the next gift or
// bonus must not lose it).
void drain(unsigned epoch) {
    std::vector<bool> credits;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (epoch != gEpoch) return;
        credits.swap(gQueued);
        gDrainPosted = false;
    }
    if (credits.empty()) return;
    for (bool fromPack : credits) {
        if (fromPack) {
            int pack = ControlData::inShopItemBuy;
            bool known = pack >= 0 && pack <= 4;
            ControlData::addJewel(known ? ControlData::arrShopJewelReceive[pack] : 0);
            ControlData::isJewelUpdate = true;
        } else {
            ControlData::isJewelUpdate = true;
            ControlData::addJewel(35);
        }
    }
    ControlData::saveJewel();
}

// Any thread. One drain per frame, however many answers arrive.
void queueCredit(bool fromPack) {
    unsigned epoch;
    bool post;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gQueued.push_back(fromPack);
        post = !gDrainPosted;
        gDrainPosted = true;
        epoch = gEpoch;
    }
    if (post) eng::Director::getInstance()->postToMainThread([epoch] { drain(epoch); });
}

}  // namespace

void TradeHelper::showBanner(bool show) {
    request("showAdmob", "(Z)V", show ? 1 : 0);
}
void TradeHelper::showIntertitial() {
    request("showIntertitial", "()V", 0);
}
void TradeHelper::showRewardsVideos() {
    request("showRewardsVideos", "()V", 0);
}
void TradeHelper::showRate() {
    request("openRate", "()V", 0);
}
void TradeHelper::sendAnalysisData(int level) {
    request("showAnalysis", "(I)V", level);
}

void TradeHelper::showBuyItem(int pack) {
    ControlData::inShopItemBuy = pack;
    request("showBuyItem", "(I)V", pack);
}

void TradeHelper::onBuyedItems(int success) {
    if (success != 0) queueCredit(true);
}

void TradeHelper::onRewardsAds(int success) {
    if (success != 0) queueCredit(false);
}

void TradeHelper::setBridge(HostBridge* bridge) {
    gBridge = bridge;
}
HostBridge* TradeHelper::getBridge() {
    return gBridge;
}

void TradeHelper::discardPending() {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueued.clear();
    gDrainPosted = false;
    ++gEpoch;
}

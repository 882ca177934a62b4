#include "core/TradeHelper.h"

#include <atomic>

#include "core/ControlData.h"
#include "eng/Engine.h"

namespace {

HostBridge* gBridge = nullptr;
// Bumped to drop effects queued before a reset; read from any thread.
std::atomic<unsigned> gEpoch{0};

void request(const char* name, const char* sig, int arg) {
    if (gBridge) gBridge->call(name, sig, arg);
}

// The host may answer on any thread; the balance is only touched on the
// main thread, so the credit is queued there and stored at once (an app
// killed before the next gift or bonus must not lose it).
void queueCredit(bool fromPack) {
    unsigned epoch = gEpoch.load();
    eng::Director::getInstance()->postToMainThread([epoch, fromPack] {
        if (epoch != gEpoch.load()) return;
        if (fromPack) {
            int pack = ControlData::inShopItemBuy;
            ControlData::varJewel +=
                (pack >= 0 && pack <= 4) ? ControlData::arrShopJewelReceive[pack] : 0;
            ControlData::isJewelUpdate = true;
        } else {
            ControlData::isJewelUpdate = true;
            ControlData::varJewel += 35;
        }
        ControlData::saveJewel();
    });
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
    gEpoch.fetch_add(1);
}

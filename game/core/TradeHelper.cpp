#include "core/TradeHelper.h"

#include <mutex>
#include <vector>

#include "core/ControlData.h"
#include "eng/Engine.h"

namespace {

HostBridge* gBridge = nullptr;

// Credits from the host wait here, each as its coins, until the main
// thread takes them.
std::mutex gMutex;
std::vector<int> gQueued;
bool gDrainPosted = false;
unsigned gEpoch = 0;  // bumped to drop what a reset left behind

void request(const char* name, const char* sig, int arg) {
    if (gBridge) gBridge->call(name, sig, arg);
}

// On the main thread: every credit that arrived since the last frame.
void drain(unsigned epoch) {
    std::vector<int> credits;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (epoch != gEpoch) return;
        credits.swap(gQueued);
        gDrainPosted = false;
    }
    ControlData::wallet.credit(credits);
}

// Any thread. One drain per frame, however many answers arrive.
void queueCredit(int coins) {
    unsigned epoch;
    bool post;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        gQueued.push_back(coins);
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

// The pack is the one requested before the answer came.
void TradeHelper::onBuyedItems(int success) {
    if (success != 0) queueCredit(ControlData::wallet.purchaseCoins());
}

void TradeHelper::onRewardsAds(int success) {
    if (success != 0) queueCredit(Wallet::kVideoCoins);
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

#include "DesktopHost.h"

#include <cstring>

#include "core/HostRequest.h"
#include "eng/Engine.h"

void DesktopHost::call(const char* name, const char* sig, int arg) {
    eng::log("host: %s", hostrequest::describe(name, sig, arg).c_str());

    double due = eng::Director::getInstance()->now() + kAnswerDelay;
    if (!std::strcmp(name, "showRewardsVideos"))
        pending_.push_back({due, Answer::Video});
    else if (!std::strcmp(name, "showBuyItem"))
        pending_.push_back({due, Answer::Purchase});
}

void DesktopHost::deliverDue() {
    double now = eng::Director::getInstance()->now();
    // Taken out first: a callback may lead to a new request.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        if (p.answer == Answer::Video) {
            eng::log("host: rewarded video watched");
            TradeHelper::onRewardsAds(1);
        } else {
            eng::log("host: purchase done");
            TradeHelper::onBuyedItems(1);
        }
    }
}

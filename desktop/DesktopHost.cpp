#include "DesktopHost.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "core/HostRequest.h"
#include "eng/Engine.h"
#include "eng/ScreenNotes.h"

void DesktopHost::note(const std::string& text) {
    if (notes_) notes_->post(text, eng::Director::getInstance()->now());
}

void DesktopHost::call(const char* name, const char* sig, int arg) {
    requests_.push_back(hostrequest::describe(name, sig, arg));
    eng::logDebug("host: %s", requests_.back().c_str());

    // A request made at 12.0 is due at 13.0 and is answered by the first deliverDue() call at or
    // after that time.
    double due = eng::Director::getInstance()->now() + kAnswerDelay;
    if (!std::strcmp(name, "showRewardsVideos")) {
        pending_.push_back({due, Answer::Video, 0});
        note("Simulated video: playing...");
    } else if (!std::strcmp(name, "showBuyItem")) {
        pending_.push_back({due, Answer::Purchase, arg});
        note("Simulated purchase: coin pack " + std::to_string(arg) + "...");
    } else if (!std::strcmp(name, "openRate")) {
        note("Simulated: the store's rating page");
    }
}

double DesktopHost::nextDue() const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Pending& p : pending_) soonest = std::min(soonest, p.due);
    return soonest;
}

void DesktopHost::deliverDue() {
    double now = eng::Director::getInstance()->now();
    // Taken out first: a callback may lead to a new request.
    std::vector<Pending> due;
    // erase() returns the element after the one removed, so the iterator is stepped by hand only
    // when an entry stays.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        const bool purchase = p.answer == Answer::Purchase;
        if (onAnswer) onAnswer(purchase);
        if (purchase) {
            eng::logDebug("host: purchase done");
            note("Simulated purchase: coin pack " + std::to_string(p.pack) + " bought");
            TradeHelper::onBuyedItems(1);
        } else {
            eng::logDebug("host: rewarded video watched");
            note("Simulated video: watched");
            TradeHelper::onRewardsAds(1);
        }
    }
}

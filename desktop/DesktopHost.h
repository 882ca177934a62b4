// The host activity as a store sandbox on the desktop: every request is
// logged in one line; a rewarded video or a coin-pack purchase succeeds
// about one second later through the game's own callbacks.
#pragma once

#include <vector>

#include "core/TradeHelper.h"

class DesktopHost : public HostBridge {
public:
    static constexpr double kAnswerDelay = 1.0;

    void call(const char* name, const char* sig, int arg) override;
    // Delivers the answers that are due; once per frame on the main thread.
    void deliverDue();
    std::size_t pending() const { return pending_.size(); }

private:
    enum class Answer { Purchase, Video };
    struct Pending {
        double due;
        Answer answer;
    };
    std::vector<Pending> pending_;
};

// The host activity as a store sandbox on the desktop: every request is
// logged in one debug line; a rewarded video or a coin-pack purchase
// succeeds about one second later through the game's own callbacks. What
// it simulates (a video, a purchase, the store's rating page) it also says
// in a short note on the screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/TradeHelper.h"

namespace eng {
class ScreenNotes;
}

class DesktopHost : public HostBridge {
public:
    static constexpr double kAnswerDelay = 1.0;

    void call(const char* name, const char* sig, int arg) override;
    // Delivers the answers that are due; once per frame on the main thread.
    void deliverDue();
    // The clock time of the next answer, +infinity for none.
    double nextDue() const;
    std::size_t pending() const { return pending_.size(); }

    // Where the notes go (not owned; null: none are shown).
    void setNotes(eng::ScreenNotes* notes) { notes_ = notes; }
    // Told of each answer just before it is given (true: a purchase, false:
    // a video), as a recorder of the session needs to.
    std::function<void(bool purchase)> onAnswer;
    // Every request so far as the log line shows it: "showBuyItem 3", ...
    const std::vector<std::string>& requests() const { return requests_; }

private:
    enum class Answer { Purchase, Video };
    struct Pending {
        double due;
        Answer answer;
        int pack;
    };
    void note(const std::string& text);

    std::vector<Pending> pending_;
    std::vector<std::string> requests_;
    eng::ScreenNotes* notes_ = nullptr;
};

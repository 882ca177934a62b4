/*
 * Runs a headless game with the desktop host as its trade bridge and checks what the host does
 * with each request. A call on TradeHelper reaches the host, which keeps it as a line of text; a
 * video or purchase also waits there until deliverDue hands over its answer. Sandbox joins the
 * game, host, notes and log, and its run method moves game time on. The bridge, log sink and
 * verbose flag are global, so Sandbox resets them when it goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopHost.h"
#include "core/ControlData.h"
#include "eng/ScreenNotes.h"
#include "support/GameHarness.h"

namespace {

struct Sandbox {
    GameHarness h;
    DesktopHost host;
    eng::ScreenNotes notes;
    std::vector<std::string> log;

    Sandbox() {
        // Launching comes before the bridge is set, so the host's list begins with the test's own
        // requests.
        h.launch();
        TradeHelper::setBridge(&host);
        host.setNotes(&notes);
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    ~Sandbox() {
        // The sink captures this Sandbox and the bridge points into it, so both are cleared before
        // the members die.
        eng::setLogSink({});
        eng::setVerbose(false);
        TradeHelper::setBridge(nullptr);
    }
    // As the window loop does: the host's turn, then the frame.
    void run(double seconds) {
        // 40 frames a second, rounded to the nearest: 0.9 s is 36 frames and 0.2 s is 8.
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i) {
            host.deliverDue();
            h.frames(1);
        }
    }
    std::vector<std::string> shownNotes() const {
        std::vector<std::string> out;
        // Asked at the game's current time, so a note that has run out is left out.
        for (const auto& n : notes.shown(eng::Director::getInstance()->now()))
            out.push_back(n.text);
        return out;
    }
};

}  // namespace

TEST(DesktopHost, KeepsEveryRequestAndLogsItOnlyWhenVerbose) {
    Sandbox s;
    TradeHelper::showBanner(false);
    TradeHelper::showIntertitial();
    eng::setVerbose(true);
    TradeHelper::showRate();
    TradeHelper::sendAnalysisData(10);
    const std::vector<std::string> all{"showAdmob false", "showIntertitial", "openRate",
                                       "showAnalysis 10"};
    EXPECT_EQ(s.host.requests(), all);
    EXPECT_EQ(s.log, (std::vector<std::string>{"host: openRate", "host: showAnalysis 10"}));
    // None of these four requests has an answer to wait for.
    EXPECT_EQ(s.host.pending(), 0u);
}

TEST(DesktopHost, VideoAndPurchaseSucceedAboutASecondLater) {
    Sandbox s;
    ControlData::varJewel = 12;
    std::vector<bool> answers;
    s.host.onAnswer = [&](bool purchase) { answers.push_back(purchase); };
    TradeHelper::showBuyItem(4);
    TradeHelper::showRewardsVideos();
    s.run(0.9);
    EXPECT_EQ(ControlData::varJewel, 12);
    EXPECT_TRUE(answers.empty());
    s.run(0.2);
    EXPECT_EQ(ControlData::varJewel, 12 + 5000 + 35);
    // The new total, 12 + 5000 + 35, is in the settings too; the default of -1 would show a
    // missing key.
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("vzw", -1), 5047);
    // Both fall due in the same run and arrive in the order they were asked for, the purchase
    // first.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(s.host.pending(), 0u);
}

// What the stand-ins simulate shows on the screen; the ads and analytics,
// which a player would not see either, do not.
TEST(DesktopHost, SaysOnTheScreenWhatItSimulates) {
    Sandbox s;
    TradeHelper::showBanner(true);
    TradeHelper::showIntertitial();
    TradeHelper::sendAnalysisData(5);
    EXPECT_TRUE(s.shownNotes().empty());

    TradeHelper::showRate();
    ASSERT_EQ(s.shownNotes().size(), 1u);
    EXPECT_NE(s.shownNotes()[0].find("rating page"), std::string::npos);

    TradeHelper::showBuyItem(3);
    s.run(1.1);
    const auto notes = s.shownNotes();
    // The rating note is still up after 1.1 s, followed by the purchase's start and its result.
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_NE(notes[1].find("coin pack 3..."), std::string::npos);
    EXPECT_NE(notes[2].find("coin pack 3 bought"), std::string::npos);
    s.run(eng::ScreenNotes::kShown + eng::ScreenNotes::kFade);
    EXPECT_TRUE(s.shownNotes().empty());
}

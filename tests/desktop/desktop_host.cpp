#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DesktopHost.h"
#include "core/ControlData.h"
#include "support/GameHarness.h"

namespace {

struct Sandbox {
    GameHarness h;
    DesktopHost host;
    std::vector<std::string> log;

    Sandbox() {
        h.launch();
        TradeHelper::setBridge(&host);
        eng::setLogSink([this](const std::string& line) { log.push_back(line); });
    }
    ~Sandbox() {
        eng::setLogSink({});
        TradeHelper::setBridge(nullptr);
    }
    // As the window loop does: the host's turn, then the frame.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 40 + 0.5); ++i) {
            host.deliverDue();
            h.frames(1);
        }
    }
};

}  // namespace

TEST(DesktopHost, LogsEveryRequestInOneLine) {
    Sandbox s;
    TradeHelper::showBanner(false);
    TradeHelper::showIntertitial();
    TradeHelper::showRate();
    TradeHelper::sendAnalysisData(10);
    EXPECT_EQ(s.log, (std::vector<std::string>{"host: showAdmob false", "host: showIntertitial",
                                               "host: openRate", "host: showAnalysis 10"}));
    EXPECT_EQ(s.host.pending(), 0u);
}

TEST(DesktopHost, VideoAndPurchaseSucceedAboutASecondLater) {
    Sandbox s;
    ControlData::varJewel = 12;
    TradeHelper::showBuyItem(4);
    TradeHelper::showRewardsVideos();
    s.run(0.9);
    EXPECT_EQ(ControlData::varJewel, 12);
    s.run(0.2);
    EXPECT_EQ(ControlData::varJewel, 12 + 5000 + 35);
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("vzw", -1), 5047);
    EXPECT_EQ(s.host.pending(), 0u);
}

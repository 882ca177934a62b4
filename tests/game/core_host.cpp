/*
 * Tests both directions of the exchange with the host. Requests made through TradeHelper are
 * recorded by the harness as text, while the host's answers are queued and turned into coins by a
 * later frame of the main loop. A purchase answer does not name its pack: showBuyItem has left it
 * in ControlData::inShopItemBuy. The tests therefore request first, answer next, run a frame, and
 * then compare the balance in memory with the stored one.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "support/GameHarness.h"

namespace {

// The default of -1 tells a balance that was not stored from a real one.
int storedCoins() {
    return eng::Settings::getInstance()->getIntegerForKey("vzw", -1);
}

}  // namespace

TEST(CoreHost, RequestsReachTheBridgeWithTheirArguments) {
    GameHarness h;
    h.launch();
    h.clearHostRequests();
    TradeHelper::showBanner(true);
    TradeHelper::showBanner(false);
    TradeHelper::showIntertitial();
    TradeHelper::showRewardsVideos();
    TradeHelper::showRate();
    TradeHelper::sendAnalysisData(5);
    TradeHelper::showBuyItem(3);
    EXPECT_EQ(h.hostRequests(),
              (std::vector<std::string>{"showAdmob true", "showAdmob false", "showIntertitial",
                                        "showRewardsVideos", "openRate", "showAnalysis 5",
                                        "showBuyItem 3"}));
    EXPECT_EQ(ControlData::inShopItemBuy, 3);

    // Without a bridge a request is a no-op, apart from remembering the pack.
    TradeHelper::setBridge(nullptr);
    TradeHelper::showBuyItem(2);
    EXPECT_EQ(ControlData::inShopItemBuy, 2);
    // Still the seven requests from above: the call without a bridge added none.
    EXPECT_EQ(h.hostRequests().size(), 7u);
}

TEST(CoreHost, CallbacksCreditOnTheNextFrameAndStoreTheBalance) {
    struct Case {
        const char* what;
        int pack;  // -1: rewarded video; 0: no purchase requested
        bool ok;
        int times;
        int coins;  // expected after
        bool update;
    };
    // The balance starts at 12. Pack 4 adds 5000 and gives 5012; pack 1 answered twice adds 460
    // both times; a video adds 35 and gives 47. A success without a request adds 0, yet still
    // raises the update flag and stores the balance.
    const Case cases[] = {
        {"pack 4 bought", 4, true, 1, 5012, true},
        {"pack 1 answered twice", 1, true, 2, 12 + 920, true},
        {"success before any request", 0, true, 1, 12, true},
        {"purchase failed", 4, false, 1, 12, false},
        {"video watched", -1, true, 1, 47, true},
        {"video not watched", -1, false, 1, 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        h.launch();
        h.frames(1);
        ControlData::varJewel = 12;
        // Lowered first, so that a raised flag afterwards can come only from the credit.
        ControlData::isJewelUpdate = false;
        if (c.pack > 0) TradeHelper::showBuyItem(c.pack);
        for (int i = 0; i < c.times; ++i) c.pack < 0 ? h.video(c.ok) : h.purchase(c.ok);
        EXPECT_EQ(ControlData::varJewel, 12);  // not before the main loop runs
        h.frames(1);
        EXPECT_EQ(ControlData::varJewel, c.coins);
        EXPECT_EQ(ControlData::isJewelUpdate, c.update);
        EXPECT_EQ(storedCoins(), c.update ? c.coins : -1);
    }
}

TEST(CoreHost, CreditSurvivesTheAppBeingKilled) {
    GameHarness h;
    h.launch();
    TradeHelper::showBuyItem(2);
    h.purchase(true);
    h.frames(1);
    h.restart();
    // A new game starts with 1 coin and pack 2 adds 1175. The restart loads the state again, so
    // 1176 has to come from storage.
    EXPECT_EQ(ControlData::varJewel, 1 + 1175);
}

// The host answers while the app is in the background, its loop stopped,
// and the system then kills it: the coins were stored within a frame of
// the answer, and are there once, after a kill or back in the foreground.
TEST(CoreHost, ACreditArrivingInTheBackgroundIsStoredAtOnceAndCountsOnce) {
    for (bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed in the background" : "back in the foreground");
        GameHarness h;
        h.launch();
        h.wait(0.6);
        TradeHelper::showBuyItem(3);
        h.background();
        // The answers come from a thread other than the main one. Joining it before the next frame
        // makes sure both are queued by then.
        std::thread host([] {
            TradeHelper::onBuyedItems(1);
            TradeHelper::onRewardsAds(1);
        });
        host.join();
        h.frames(1);  // the backend's loop goes on, stopped
        EXPECT_EQ(storedCoins(), 1 + 2400 + 35);
        if (killed) {
            h.restart();
        } else {
            h.foreground();
            h.wait(0.5);
        }
        // 1 + 2400 + 35 is 2436 on both paths; a credit applied again after the restart or the
        // return would show as a larger sum.
        EXPECT_EQ(ControlData::varJewel, 1 + 2400 + 35);
        EXPECT_EQ(storedCoins(), 1 + 2400 + 35);
    }
}

TEST(CoreHost, CallbacksFromManyThreadsWhileTheLoopRuns) {
    GameHarness h;
    h.launch();
    h.frames(1);
    TradeHelper::showBuyItem(1);
    constexpr int kThreads = 8, kEach = 200;
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &done] {
            for (int i = 0; i < kEach; ++i) {
                // The short pauses spread the answers over many frames instead of letting them
                // arrive in one burst.
                if (i % 20 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (t % 2) {
                    TradeHelper::onRewardsAds(1);
                    // Failed answers are mixed in with the good ones and must add nothing.
                    TradeHelper::onRewardsAds(0);
                } else {
                    TradeHelper::onBuyedItems(1);
                    TradeHelper::onBuyedItems(0);
                }
            }
            ++done;
        });
    }
    // The main loop keeps running frames while the callbacks arrive.
    while (done < kThreads) h.frames(1);
    for (auto& th : threads) th.join();
    // Answers may arrive after the loop's last frame has emptied the queue; this frame credits
    // them.
    h.frames(1);
    // Four threads send 200 purchases at 460 and four send 200 videos at 35: 1 + 368000 + 28000 =
    // 396001. A single lost or doubled answer changes the sum.
    int expected = 1 + (kThreads / 2) * kEach * 460 + (kThreads / 2) * kEach * 35;
    EXPECT_EQ(ControlData::varJewel, expected);
    EXPECT_EQ(storedCoins(), expected);
    h.restart();
    EXPECT_EQ(ControlData::varJewel, expected);
}

TEST(CoreHost, AnswerQueuedInOneRunDoesNotReachTheNext) {
    {
        GameHarness h;
        h.launch();
        // No frame follows, so the answer is still waiting when this harness is destroyed.
        h.video(true);
    }
    GameHarness h;
    h.launch();
    h.frames(2);
    EXPECT_EQ(ControlData::varJewel, 1);
}

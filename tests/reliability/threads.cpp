// Host callbacks from many threads while the main loop runs and the player
// spends and earns coins: not one coin lost or counted twice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <thread>
#include <vector>

#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "support/GameHarness.h"

namespace {

// Waits until the running level is built.
bool waitForLevel(GameHarness& h, int n) {
    char name[8];
    std::snprintf(name, sizeof name, "S0%02d", n);
    for (int i = 0; i < 200; ++i) {
        h.frames(1);
        if (h.sceneName() == name && h.frame()->isScheduled("update") && !h.frame()->isBusy)
            return true;
    }
    return false;
}

}  // namespace

TEST(Threads, CallbacksFromEightThreadsWhilePlayingGiveTheExactBalance) {
    GameHarness h;
    h.launchAtLevel(1);
    ControlData::inShopItemBuy = 1;  // the pack every purchase answer pays for
    const int pack = ControlData::arrShopJewelReceive[1];
    long expected = ControlData::varJewel;

    constexpr int kThreads = 8, kCalls = 10000;
    std::atomic<int> done{0};
    std::atomic<long> credited{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, pack, &done, &credited] {
            long mine = 0;
            for (int i = 0; i < kCalls; ++i) {
                const int ok = (i % 5 != 0) ? 1 : 0;  // one in five fails
                if (t % 2 == 0) {
                    TradeHelper::onBuyedItems(ok);
                    mine += ok ? pack : 0;
                } else {
                    TradeHelper::onRewardsAds(ok);
                    mine += ok ? 35 : 0;
                }
                // Spread over many frames of the main loop.
                std::this_thread::sleep_for(std::chrono::microseconds(150));
            }
            credited += mine;
            ++done;
        });
    }

    int hintsBought = 0, gifts = 0, cyclesDuringCallbacks = 0;
    for (int cycle = 0; done < kThreads || cycle < 12; ++cycle) {
        if (done < kThreads) ++cyclesDuringCallbacks;
        // Levels 9 and 13 take the back key for themselves.
        static const int kLevels[] = {2,  3,  4,  5,  6,  7,  8,  10, 11, 12, 14, 15, 16, 17,
                                      18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
        const int level = kLevels[cycle % std::size(kLevels)];
        ControlData::sendLevel(level);
        if (!waitForLevel(h, level)) {
            ADD_FAILURE() << "level " << level << " not built";
            break;
        }

        auto* shell = h.layer<LevelShell>();
        LayerHeader* header = shell->header;
        auto closeDialog = [&] {
            if (header->isDialogOpen) h.back();
        };

        // Buy the hint (once per level; needs 45 coins).
        const bool had = ControlData::getIsHints(level);
        h.tap(980, 1820);
        if (std::strcmp(header->openDialogName(), "hint") == 0) h.tap(540, 752);
        if (!had && ControlData::getIsHints(level)) {
            ++hintsBought;
            expected -= 45;
        }
        closeDialog();

        // Four hours pass in the background; then claim the gift.
        h.background();
        h.host().setWallClock(h.host().wallClock() + 14400 + 5);
        h.foreground();
        h.wait(1.2);
        const int amount = ControlData::getCoinsAds();
        h.tap(980, 1640);
        if (std::strcmp(header->openDialogName(), "gift") == 0) {
            ++gifts;
            expected += amount;
        }
        closeDialog();
        if (h.layer<LevelShell>() != shell) {
            ADD_FAILURE() << "left level " << level << " for " << h.sceneName();
            break;
        }
    }
    for (auto& t : threads) t.join();
    h.frames(2);  // the last credits land at the start of the next frame
    expected += credited;

    EXPECT_GE(cyclesDuringCallbacks, 3) << "the callbacks ended before the player started";
    EXPECT_GT(hintsBought, 5);
    EXPECT_GT(gifts, 5);
    EXPECT_EQ(ControlData::varJewel, expected);
    h.restart();
    EXPECT_EQ(ControlData::varJewel, expected) << "the stored balance";
    std::printf("threads: %d player cycles overlapped the callbacks; %d hints, %d gifts\n",
                cyclesDuringCallbacks, hintsBought, gifts);
}

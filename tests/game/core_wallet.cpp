// The wallet's rules on the engine's settings store alone: no scene, no
// clock but the times the tests pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Wallet.h"
#include "eng/Settings.h"

namespace {

constexpr double kNow = 1767225600.5;

class WalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        store.close();
        store.clear();
    }
    void TearDown() override { store.clear(); }

    // Flushes since the last call.
    std::uint64_t flushes() {
        const std::uint64_t n = store.flushCount() - seen;
        seen = store.flushCount();
        return n;
    }
    int stored(const char* key) const { return store.getIntegerForKey(key, -1); }

    eng::Settings& store = *eng::Settings::getInstance();
    std::uint64_t seen = store.flushCount();
    Wallet w;
};

}  // namespace

TEST_F(WalletTest, StartUpStoresTheFirstStartAsTheGiftClock) {
    w.load(kNow);
    EXPECT_EQ(w.coins, 1);
    EXPECT_EQ(w.giftTime, kNow);
    EXPECT_EQ(store.getDoubleForKey("vzy", 0), kNow);
    EXPECT_EQ(flushes(), 1u);

    // A later start keeps it and writes nothing.
    store.setIntegerForKey("vzw", 300);
    w.load(kNow + 60);
    EXPECT_EQ(w.coins, 300);
    EXPECT_EQ(w.giftTime, kNow);
    EXPECT_EQ(flushes(), 0u);
}

TEST_F(WalletTest, AHintCostsFortyFiveStoredWithTheBalanceInOneFlush) {
    struct Case {
        int coins;
        bool bought;
    };
    for (Case c : {Case{45, true}, Case{44, false}}) {
        SCOPED_TRACE(c.coins);
        store.clear();
        flushes();
        w.coins = c.coins;
        w.changed = false;
        EXPECT_EQ(w.buyHint(7), c.bought);
        EXPECT_EQ(w.coins, c.bought ? 0 : 44);
        EXPECT_EQ(w.changed, c.bought);
        EXPECT_EQ(w.hasHint(7), c.bought);
        EXPECT_FALSE(w.hasHint(8));
        EXPECT_EQ(stored("vzw"), c.bought ? 0 : -1);
        EXPECT_EQ(flushes(), c.bought ? 1u : 0u);
    }
}

TEST_F(WalletTest, TheGiftClockCountsFourHoursFromTheLastClaim) {
    w.giftTime = kNow;
    struct Case {
        double elapsed;
        int wait;
    };
    for (Case c :
         {Case{0.5, 14400}, Case{1.5, 14399}, Case{14399.9, 1}, Case{14400, 0}, Case{100000, 0}}) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(w.giftWait(kNow + c.elapsed), c.wait);
    }
    EXPECT_EQ(flushes(), 0u);

    // A clock set back starts the four hours again from its time, stored.
    for (double back : {0.0, -3600.0}) {
        SCOPED_TRACE(back);
        w.giftTime = kNow;
        EXPECT_FALSE(w.giftWait(kNow + back).has_value());
        EXPECT_EQ(w.giftTime, kNow + back);
        EXPECT_EQ(store.getDoubleForKey("vzy", 0), kNow + back);
        EXPECT_EQ(flushes(), 1u);
        EXPECT_EQ(w.giftWait(kNow + back + 1), 14399);
    }
}

TEST_F(WalletTest, AGiftPaysItsAmountAndGrowsByOneOrTwoInOneFlush) {
    // The claims draw from lrand48; later tests in this process deal from
    // it too, so its state goes back as it was.
    unsigned short state[3] = {};
    const unsigned short* old = seed48(state);
    std::copy(old, old + 3, state);
    seed48(state);
    struct Restore {
        unsigned short* state;
        ~Restore() { seed48(state); }
    } restore{state};

    w.coins = 5;
    w.changed = false;
    int expected = 40;
    for (int claim = 0; claim < 3; ++claim) {
        SCOPED_TRACE(claim);
        const int before = w.coins;
        const double at = kNow + claim * 14400.0;
        EXPECT_EQ(w.claimGift(at), expected);
        EXPECT_EQ(w.coins, before + expected);
        EXPECT_TRUE(w.changed);
        EXPECT_EQ(w.giftTime, at);
        EXPECT_EQ(flushes(), 1u);
        EXPECT_EQ(stored("vzw"), w.coins);
        EXPECT_EQ(store.getDoubleForKey("vzy", 0), at);
        const int next = w.nextGift();
        EXPECT_TRUE(next == expected + 1 || next == expected + 2) << next;
        EXPECT_EQ(stored("vzu"), next);
        expected = next;
    }
    // Near the limit the balance stops at the largest int.
    w.coins = INT_MAX - 3;
    w.claimGift(kNow);
    EXPECT_EQ(w.coins, INT_MAX);
}

TEST_F(WalletTest, HostCreditsLandTogetherInOneFlush) {
    w.coins = 12;
    w.changed = false;
    w.credit({});
    EXPECT_EQ(flushes(), 0u);
    EXPECT_FALSE(w.changed);

    w.pack = 4;
    const std::vector<int> credits = {w.purchaseCoins(), Wallet::kVideoCoins, 0};
    w.credit(credits);
    EXPECT_EQ(w.coins, 12 + 5000 + 35);
    EXPECT_TRUE(w.changed);
    EXPECT_EQ(stored("vzw"), w.coins);
    EXPECT_EQ(flushes(), 1u);

    // An answer for no pack, or for one the shop does not sell, pays nothing.
    for (int pack : {-1, 0, 5}) {
        w.pack = pack;
        EXPECT_EQ(w.purchaseCoins(), 0) << pack;
    }
    const int packs[] = {0, 460, 1175, 2400, 5000};
    for (int pack = 1; pack <= 4; ++pack) EXPECT_EQ(Wallet::packCoins(pack), packs[pack]);
}

TEST_F(WalletTest, ALevelsBonusIsPaidOnceAndStoredAtOnce) {
    w.coins = 1;
    w.changed = false;
    EXPECT_TRUE(w.hasBonus(32));
    EXPECT_TRUE(w.payLevelBonus(32));
    EXPECT_EQ(w.coins, 11);
    EXPECT_FALSE(w.hasBonus(32));
    EXPECT_TRUE(w.hasBonus(31));
    EXPECT_EQ(stored("vzw"), 11);
    EXPECT_EQ(flushes(), 1u);
    EXPECT_FALSE(w.changed);

    EXPECT_FALSE(w.payLevelBonus(32));
    EXPECT_EQ(w.coins, 11);
    EXPECT_EQ(flushes(), 0u);
}

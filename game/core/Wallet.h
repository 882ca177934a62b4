// The player's coins: what the wallet holds, every way coins come in and go
// out (a hint bought, the gift box, the host's credits, a level's bonus) and
// what each of them stores, and when. The game has one, ControlData::wallet;
// the names the rest of the game knows (ControlData::varJewel, saveJewel,
// setTimeAds, ...) stand for it.
#pragma once

#include <atomic>
#include <optional>
#include <span>

class Wallet {
public:
    static constexpr int kHintPrice = 45;
    static constexpr int kVideoCoins = 35;
    static constexpr int kLevelBonus = 10;
    static constexpr int kGiftPeriod = 14400;  // four hours, in seconds
    // Coins of pack 1 to 4; 0 is the shop's free video, not a pack.
    static constexpr int kPackCoins[5] = {0, 460, 1175, 2400, 5000};

    int coins = 1;         // the balance
    bool changed = true;   // the coin labels must be redrawn
    double giftTime = 0.;  // wall-clock time of the last gift claim
    // The pack of the last purchase request. The host's answer reads it on
    // whatever thread it arrives.
    std::atomic<int> pack{0};

    // The values before start-up (a new process, for tests).
    void reset();
    // Start-up: the balance and the gift clock from the store. The first
    // start is stored as the first gift's start, so that short sessions
    // still reach it.
    void load(double now);

    // Coins in, without a redraw or a store; the balance stops at the
    // largest int instead of wrapping.
    void add(int n);
    // Writes the balance and flushes.
    void save();

    // --- hints ---------------------------------------------------------------
    bool hasHint(int level) const;
    // Written, not flushed.
    void markHint(int level);
    // Spends the price on the hint of the level, stored with the balance in
    // one flush, so that a kill never gives the coins back. False, with
    // nothing spent, when the balance is short.
    bool buyHint(int level);

    // --- the gift box ----------------------------------------------------------
    // What the next claim pays (40, then one or two more a claim).
    int nextGift() const;
    void setNextGift(int n);  // written, not flushed
    // The claim time, written (and flushed when asked).
    void setGiftTime(double now, bool flush);
    // The whole seconds until the gift is due at `now`, 0 once it is. A clock
    // set back behind the last claim starts the four hours again from now
    // (stored at once) and reads as nothing this time.
    std::optional<int> giftWait(double now);
    // Pays the gift: the claim time, the balance and the next amount reach
    // the disk in one flush, so that a kill never restarts the clock unpaid
    // nor pays the same twice. The amount paid.
    int claimGift(double now);

    // --- the host's credits ----------------------------------------------------
    // The coins of a pack; 0 for no pack.
    static int packCoins(int pack);
    // What an answered purchase pays: the pack last requested.
    int purchaseCoins() const { return packCoins(pack.load()); }
    // The credits that arrived since the last frame, each as its coins,
    // stored once (an app killed before the next gift or bonus keeps them).
    void credit(std::span<const int> amounts);

    // --- a level's bonus --------------------------------------------------------
    bool hasBonus(int level) const;  // the bonus of that level is still to pay
    void markBonus(int level);       // written, not flushed
    // Pays the bonus of the level once, stored at once; false when it was
    // paid before. Unflagged: no coin label is shown when it is paid, and
    // the next screen's labels are made from the balance.
    bool payLevelBonus(int level);
};

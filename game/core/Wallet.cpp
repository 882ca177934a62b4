#include "core/Wallet.h"

#include <climits>
#include <cstdlib>

#include "core/SettingKeys.h"
#include "eng/Engine.h"

namespace {

void flush() {
    eng::Settings::getInstance()->flush();
}

int addSaturated(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

}  // namespace

void Wallet::reset() {
    coins = 1;
    changed = true;
    giftTime = 0.;
    pack = 0;
}

void Wallet::load(double now) {
    coins = keys::read(keys::kJewel);
    if (!keys::isStored(keys::kTimeAds)) {
        keys::write(keys::kTimeAds, now);
        flush();
    }
    giftTime = keys::read(keys::kTimeAds, now);
}

void Wallet::add(int n) {
    coins = addSaturated(coins, n);
}

void Wallet::save() {
    keys::write(keys::kJewel, coins);
    flush();
}

// --- hints -------------------------------------------------------------------

bool Wallet::hasHint(int level) const {
    return keys::read(keys::kHints, level);
}

void Wallet::markHint(int level) {
    keys::write(keys::kHints, level, true);
}

bool Wallet::buyHint(int level) {
    if (coins < kHintPrice) return false;
    coins -= kHintPrice;
    changed = true;
    markHint(level);
    save();
    return true;
}

// --- the gift box ----------------------------------------------------------------

int Wallet::nextGift() const {
    return keys::read(keys::kCoinsAds);
}

void Wallet::setNextGift(int n) {
    keys::write(keys::kCoinsAds, n);
}

void Wallet::setGiftTime(double now, bool flushNow) {
    giftTime = now;
    keys::write(keys::kTimeAds, giftTime);
    if (flushNow) flush();
}

std::optional<int> Wallet::giftWait(double now) {
    const double elapsed = now - giftTime;
    if (elapsed <= 0) {
        setGiftTime(now, true);
        return std::nullopt;
    }
    const long s = static_cast<long>(elapsed);
    return s >= kGiftPeriod ? 0 : kGiftPeriod - static_cast<int>(s);
}

int Wallet::claimGift(double now) {
    const int amount = nextGift();
    setGiftTime(now, false);
    add(amount);
    setNextGift(addSaturated(amount, 1 + static_cast<int>(lrand48() % 2)));
    save();
    changed = true;
    return amount;
}

// --- the host's credits ----------------------------------------------------------

int Wallet::packCoins(int pack) {
    return pack >= 0 && pack <= 4 ? kPackCoins[pack] : 0;
}

void Wallet::credit(std::span<const int> amounts) {
    if (amounts.empty()) return;
    for (int n : amounts) {
        add(n);
        changed = true;
    }
    save();
}

// --- a level's bonus ----------------------------------------------------------------

bool Wallet::hasBonus(int level) const {
    return keys::read(keys::kBonus, level);
}

void Wallet::markBonus(int level) {
    keys::write(keys::kBonus, level, false);
}

bool Wallet::payLevelBonus(int level) {
    if (!hasBonus(level)) return false;
    markBonus(level);
    add(kLevelBonus);
    save();
    return true;
}

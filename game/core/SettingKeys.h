// Every key the game keeps in the settings store, with the type of its
// value and what it reads as when missing: the one place that names them.
// No other key is read or written.
#pragma once

#include <climits>
#include <string>

namespace keys {

// A whole number; lo and hi bound what the game itself stores.
struct Int {
    const char* name;
    int missing;
    int lo, hi;
};
// true or false.
struct Flag {
    const char* name;
    bool missing;
};
// A flag of each level, stored under the prefix followed by the level's
// number ("vzr7").
struct LevelFlag {
    const char* prefix;
    bool missing;
    std::string of(int level) const;
};
// A wall-clock time in seconds since the epoch; a missing one reads as the
// time its reader gives (the current one).
struct Time {
    const char* name;
};

// clang-format off
inline constexpr Int       kLevel   {"vzq", 1, 1, 31};       // varLevel, the highest level unlocked
inline constexpr Int       kJewel   {"vzw", 1, 0, INT_MAX};  // varJewel, the coins
inline constexpr Flag      kMusic   {"vze", true};           // ControlAudio::isMusic
inline constexpr Flag      kSound   {"vzi", true};           // ControlAudio::isSound
inline constexpr LevelFlag kHints   {"vzr", false};          // the level's hint is bought
inline constexpr LevelFlag kBonus   {"vzt", true};           // the level's bonus box is unopened
inline constexpr Time      kTimeAds {"vzy"};                 // mTimeAds, the last gift claim
// The next gift: 40, then one or two more a claim, one claim every four
// hours; a million is centuries away.
inline constexpr Int       kCoinsAds{"vzu", 40, 40, 1000000};
inline constexpr Flag      kRate    {"vzo", false};          // the player was sent to rate
// clang-format on

// The number keys, the flags and the levels that have level flags, in the
// order in which the start-up checks them.
inline constexpr const Int* kInts[] = {&kLevel, &kJewel, &kCoinsAds};
inline constexpr const Flag* kFlags[] = {&kMusic, &kSound, &kRate};
inline constexpr const LevelFlag* kLevelFlags[] = {&kHints, &kBonus};
inline constexpr int kLevelsWithFlags = 31;

// Reads give the missing value when the key is not stored; writes do not
// flush.
int read(const Int& key);
bool read(const Flag& key);
bool read(const LevelFlag& key, int level);
double read(const Time& key, double missing);
bool isStored(const Time& key);
void write(const Int& key, int value);
void write(const Flag& key, bool value);
void write(const LevelFlag& key, int level, bool value);
void write(const Time& key, double value);

}  // namespace keys

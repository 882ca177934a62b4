// A settings file that is whole but says what the game never could: edited
// by hand, left by an old build, or written on a machine with a wrong
// clock. Each such value is clamped or treated as missing at start, with
// one log line naming its key; coin additions never wrap.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "game/screens_steps.h"
#include "support/GameHarness.h"
#include "support/LogCapture.h"

namespace {

using Value = eng::Settings::Value;
using Type = Value::Type;

constexpr double kNow = 1767225600.0;  // the harness's start clock

Value integer(int i) {
    Value v;
    v.type = Type::Int;
    v.i = i;
    return v;
}
Value real(double d) {
    Value v;
    v.type = Type::Double;
    v.d = d;
    return v;
}
Value boolean(bool b) {
    Value v;
    v.type = Type::Bool;
    v.b = b;
    return v;
}

// Starts the game on a save that holds `values`.
void launchOn(GameHarness& h, const std::map<std::string, Value>& values) {
    std::ofstream(h.dataDir() + "/settings.dat", std::ios::binary)
        << eng::Settings::serialize(values, AppDelegate::config().settingsHeader);
    h.launch();
}

struct Case {
    const char* key;
    Value stored;
    std::function<bool()> holds;  // the game's view after the start
    const char* wanted;
};

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

const Case kOutOfRange[] = {
    {"vzq", integer(INT_MAX), [] { return ControlData::varLevel == 31; }, "varLevel 31"},
    {"vzq", integer(-2147483647), [] { return ControlData::varLevel == 1; }, "varLevel 1"},
    {"vzq", integer(0), [] { return ControlData::varLevel == 1; }, "varLevel 1"},
    {"vzq", real(12.5), [] { return ControlData::varLevel == 1; }, "varLevel 1 (missing)"},
    {"vzw", integer(-5), [] { return ControlData::varJewel == 0; }, "varJewel 0"},
    {"vzw", boolean(true), [] { return ControlData::varJewel == 1; }, "varJewel 1 (missing)"},
    {"vzu", integer(-1000), [] { return ControlData::getCoinsAds() == 40; }, "a gift of 40"},
    {"vzu", integer(2147483000), [] { return ControlData::getCoinsAds() == 1000000; },
     "a gift of 1000000"},
    {"vzy", real(kNan), [] { return ControlData::mTimeAds == kNow; }, "the gift timer from now"},
    {"vzy", real(-kInf), [] { return ControlData::mTimeAds == kNow; }, "the gift timer from now"},
    {"vzy", real(kInf), [] { return ControlData::mTimeAds == kNow; }, "the gift timer from now"},
    {"vzy", real(-1e300), [] { return ControlData::mTimeAds == kNow; }, "the gift timer from now"},
    {"vzy", real(kNow + 2 * 86400), [] { return ControlData::mTimeAds == kNow; },
     "the gift timer from now"},
    {"vze", integer(0), [] { return ControlAudio::isMusic; }, "music on (missing)"},
    {"vzi", real(0), [] { return ControlAudio::isSound; }, "sound on (missing)"},
    {"vzr5", integer(1), [] { return !ControlData::getIsHints(5); }, "hint 5 not bought"},
    {"vzt9", integer(0), [] { return ControlData::getBonusLevel(9); }, "bonus 9 unopened"},
    {"vzo", real(1), [] { return !ControlData::getIsRate(); }, "not rated"},
};

TEST(SaveRanges, AValueTheGameCannotProduceIsMendedWithOneLine) {
    for (const Case& c : kOutOfRange) {
        const std::string what = std::string(c.key) + " -> " + c.wanted;
        GameHarness h;
        LogCapture log;
        launchOn(h,
                 {{c.key, c.stored}, {"vzq", c.key == std::string("vzq") ? c.stored : integer(5)}});
        EXPECT_TRUE(c.holds()) << what;
        EXPECT_EQ(log.count("\"" + std::string(c.key) + "\""), 1) << what << "\n" << log.all();
        EXPECT_EQ(log.lines.size(), 1u) << what << "\n" << log.all();
    }
}

TEST(SaveRanges, EveryValueTheGameCanProduceIsTakenAsItStands) {
    GameHarness h;
    LogCapture log;
    std::map<std::string, Value> save = {
        {"vzq", integer(31)},       {"vzw", integer(INT_MAX)}, {"vzu", integer(40)},
        {"vzy", real(kNow + 3600)}, {"vze", boolean(false)},   {"vzi", boolean(true)},
        {"vzr31", boolean(true)},   {"vzt1", boolean(false)},  {"vzo", boolean(true)},
    };
    launchOn(h, save);
    EXPECT_TRUE(log.lines.empty()) << log.all();
    EXPECT_EQ(ControlData::varLevel, 31);
    EXPECT_EQ(ControlData::varJewel, INT_MAX);
    EXPECT_EQ(ControlData::mTimeAds, kNow + 3600);  // within a day: a clock set a little wrong
    EXPECT_FALSE(ControlAudio::isMusic);
    EXPECT_TRUE(ControlData::getIsHints(31));
    EXPECT_FALSE(ControlData::getBonusLevel(1));
    EXPECT_TRUE(ControlData::getIsRate());
    for (const auto& [key, v] : save) {
        const auto& all = eng::Settings::getInstance()->all();
        ASSERT_TRUE(all.count(key)) << key;
    }
}

// Every way coins come in stops at the largest balance instead of wrapping
// to a negative one.
TEST(SaveRanges, CoinsStopAtTheLargestBalance) {
    GameHarness h;
    launchOn(h, {{"vzw", integer(INT_MAX - 3)},
                 {"vzq", integer(3)},
                 {"vzy", real(kNow - 5 * 3600)},
                 {"vzu", integer(1000000)}});
    ControlData::sendLevel(1);
    ASSERT_TRUE(h.waitUntilBuilt("S001"));

    ControlData::inShopItemBuy = 4;
    h.purchase(true);
    h.frames(2);
    EXPECT_EQ(ControlData::varJewel, INT_MAX);
    ControlData::varJewel = INT_MAX - 3;
    h.video(true);
    h.frames(2);
    EXPECT_EQ(ControlData::varJewel, INT_MAX);

    // The gift: ready after five hours; its tap pays.
    ControlData::varJewel = INT_MAX - 3;
    auto* header = h.layer<LevelShell>()->header;
    header->timeGiftTick = 0.95f;
    h.frames(4);
    ASSERT_TRUE(header->isGiftReady);
    h.tap(980, 1640);
    ASSERT_STREQ(header->openDialogName(), "gift");
    EXPECT_EQ(ControlData::varJewel, INT_MAX);
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("vzw", 0), INT_MAX);
    h.back();

    // The bonus of a first completion.
    ControlData::varJewel = INT_MAX - 3;
    screens::winRunningLevel(h);
    screens::waitBoxOpen(h);
    EXPECT_EQ(ControlData::varJewel, INT_MAX);
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("vzw", 0), INT_MAX);
}

}  // namespace

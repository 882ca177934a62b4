/*
 * Tests the game's state from program load through first start, saving and restart. The state
 * lives in static members of ControlData and ControlAudio, and the lasting part is kept in
 * eng::Settings under short keys. The tests change values, save them, then restart the harness and
 * compare what was loaded; they also look into the stored map itself, to see which keys were
 * written and with which type.
 */
#include <gtest/gtest.h>

#include "core/ControlAudio.h"
#include "core/ControlData.h"
#include "screens/SceneShop.h"
#include "support/GameHarness.h"

namespace {

// The game's variables as the program loaded them, read before any test or
// start-up has changed them (they are constants until main runs).
struct AtLoad {
    int varLevel, varLevelPlay, varJewel, inShopItemBuy;
    bool isJewelUpdate, isMusic, isSound, isSceneMenu;
    double mTimeAds;
};
// The values are matched to the struct's members by position, so both lists must keep the same
// order.
const AtLoad kAtLoad{ControlData::varLevel,      ControlData::varLevelPlay,  ControlData::varJewel,
                     ControlData::inShopItemBuy, ControlData::isJewelUpdate, ControlAudio::isMusic,
                     ControlAudio::isSound,      SceneShop::isSceneMenu,     ControlData::mTimeAds};

using Type = eng::Settings::Value::Type;

// Looks in the stored map itself, so a key that was not written gives null instead of a default
// that looks like a value.
const eng::Settings::Value* stored(const std::string& key) {
    const auto& all = eng::Settings::getInstance()->all();
    auto it = all.find(key);
    return it == all.end() ? nullptr : &it->second;
}

}  // namespace

TEST(CoreState, ValuesBeforeStartUp) {
    EXPECT_EQ(kAtLoad.varLevel, 0);
    EXPECT_EQ(kAtLoad.varLevelPlay, 0);
    EXPECT_EQ(kAtLoad.varJewel, 1);
    EXPECT_EQ(kAtLoad.inShopItemBuy, 0);
    EXPECT_TRUE(kAtLoad.isJewelUpdate);
    EXPECT_TRUE(kAtLoad.isMusic);
    EXPECT_TRUE(kAtLoad.isSound);
    EXPECT_TRUE(kAtLoad.isSceneMenu);
    EXPECT_EQ(kAtLoad.mTimeAds, 0.0);

    // The harness's "new process" puts them back the same way.
    ControlData::varLevel = 9;
    ControlData::varJewel = 99;
    ControlAudio::isMusic = false;
    ControlData::resetForTests();
    EXPECT_EQ(ControlData::varLevel, 0);
    EXPECT_EQ(ControlData::varLevelPlay, 0);
    EXPECT_EQ(ControlData::varJewel, 1);
    EXPECT_TRUE(ControlData::isJewelUpdate);
    EXPECT_EQ(ControlData::inShopItemBuy, 0);
    EXPECT_EQ(ControlData::mTimeAds, 0.0);
    EXPECT_TRUE(ControlAudio::isMusic);
    EXPECT_TRUE(ControlAudio::isSound);
    // Pack numbers start at 1; entry 0 is worth nothing, which is why a purchase answer without a
    // request adds no coins.
    const int packs[5] = {0, 460, 1175, 2400, 5000};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ControlData::arrShopJewelReceive[i], packs[i]);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(ControlData::arrAlphabet[i], std::string(1, static_cast<char>('A' + i)));
}

TEST(CoreState, FirstStartTakesTheDefaultsAndStoresOnlyTheGiftStart) {
    GameHarness::Options opts;
    // The half second shows that the time is kept as a double and not cut to whole seconds.
    opts.startTime = 1767225600.5;
    GameHarness h(opts);
    h.launch();
    EXPECT_EQ(ControlData::varLevel, 1);
    EXPECT_EQ(ControlData::varJewel, 1);
    EXPECT_EQ(ControlData::varLevelPlay, 1);
    EXPECT_TRUE(ControlAudio::isMusic);
    EXPECT_TRUE(ControlAudio::isSound);
    EXPECT_DOUBLE_EQ(ControlData::mTimeAds, 1767225600.5);
    EXPECT_EQ(ControlData::getCoinsAds(), 40);
    EXPECT_FALSE(ControlData::getIsRate());
    EXPECT_FALSE(ControlData::getIsHints(1));
    // The bonus flag works the other way round from the hint flag: it is true until setBonusLevel
    // is called for that level, then false.
    EXPECT_TRUE(ControlData::getBonusLevel(1));
    const auto& stored = eng::Settings::getInstance()->all();
    // Reading the defaults above must not write them; the start of the gift time is the single
    // entry.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_DOUBLE_EQ(stored.at("vzy").d, 1767225600.5);

    // The first gift counts from the first start, not from each start.
    h.wait(10);
    h.restart();
    // Ten seconds passed before the restart, so a start time taken anew would differ.
    EXPECT_DOUBLE_EQ(ControlData::mTimeAds, 1767225600.5);
}

TEST(CoreState, EveryKeyStoredUnderItsNameAndTypeAndLoadedAgain) {
    GameHarness h;
    h.launch();
    ControlData::saveLevel(7);
    // Set directly in memory; saveJewel below writes it.
    ControlData::varJewel = 300;
    ControlData::setIsHints(5);
    ControlData::setIsHints(31);
    ControlData::setBonusLevel(5);
    ControlData::setBonusLevel(31);
    ControlData::setCoinsAds(42);
    ControlData::setIsRate(true);
    // The two switches get opposite values, so that mixed-up keys would show after the restart.
    ControlAudio::isMusic = false;
    ControlAudio::isSound = true;
    ControlData::saveAudio();
    ControlData::setTimeAds();
    double giftTime = ControlData::mTimeAds;
    ControlData::saveJewel();

    struct Key {
        const char* name;
        Type type;
    };
    // Hints and bonuses have a key for each level, made of a prefix and the level number, as in
    // vzr5 and vzr31.
    for (Key k : {Key{"vzq", Type::Int}, Key{"vzw", Type::Int}, Key{"vze", Type::Bool},
                  Key{"vzi", Type::Bool}, Key{"vzr5", Type::Bool}, Key{"vzr31", Type::Bool},
                  Key{"vzt5", Type::Bool}, Key{"vzt31", Type::Bool}, Key{"vzy", Type::Double},
                  Key{"vzu", Type::Int}, Key{"vzo", Type::Bool}}) {
        const eng::Settings::Value* v = stored(k.name);
        ASSERT_NE(v, nullptr) << k.name;
        EXPECT_EQ(v->type, k.type) << k.name;
    }
    // The list above has 11 keys, so this total also rules out any further key.
    EXPECT_EQ(eng::Settings::getInstance()->all().size(), 11u);

    h.wait(5);
    h.restart();
    EXPECT_EQ(ControlData::varLevel, 7);
    EXPECT_EQ(ControlData::varJewel, 300);
    // The level being played is not stored: it starts at 1 again although level 7 has been
    // reached.
    EXPECT_EQ(ControlData::varLevelPlay, 1);
    EXPECT_FALSE(ControlAudio::isMusic);
    EXPECT_TRUE(ControlAudio::isSound);
    EXPECT_DOUBLE_EQ(ControlData::mTimeAds, giftTime);
    EXPECT_TRUE(ControlData::getIsHints(5));
    EXPECT_TRUE(ControlData::getIsHints(31));
    // Level 6 was not touched, so a flag set for level 5 must not spill over to its neighbour.
    EXPECT_FALSE(ControlData::getIsHints(6));
    EXPECT_FALSE(ControlData::getBonusLevel(5));
    EXPECT_FALSE(ControlData::getBonusLevel(31));
    EXPECT_TRUE(ControlData::getBonusLevel(3));
    EXPECT_EQ(ControlData::getCoinsAds(), 42);
    EXPECT_TRUE(ControlData::getIsRate());
}

TEST(CoreState, SaveLevelOnlyGrows) {
    GameHarness h;
    h.launch();
    eng::Settings* s = eng::Settings::getInstance();
    ControlData::varLevel = 5;

    std::uint64_t flushes = s->flushCount();
    // A lower level is dropped entirely: the value in memory stays, no key appears and nothing is
    // flushed.
    ControlData::saveLevel(3);
    EXPECT_EQ(ControlData::varLevel, 5);
    EXPECT_EQ(stored("vzq"), nullptr);
    EXPECT_EQ(s->flushCount(), flushes);

    // An equal level is still written and flushed, exactly once. Only a lower one is refused.
    ControlData::saveLevel(5);
    ASSERT_NE(stored("vzq"), nullptr);
    EXPECT_EQ(stored("vzq")->i, 5);
    EXPECT_EQ(s->flushCount(), flushes + 1);

    ControlData::saveLevel(9);
    EXPECT_EQ(ControlData::varLevel, 9);
    EXPECT_EQ(stored("vzq")->i, 9);
    h.restart();
    EXPECT_EQ(ControlData::varLevel, 9);
}

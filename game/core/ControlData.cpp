#include "core/ControlData.h"

#include <cmath>
#include <vector>

#include "core/ControlAudio.h"
#include "core/SettingKeys.h"
#include "core/TradeHelper.h"

int ControlData::varLevel = 0;
int ControlData::varLevelPlay = 0;
// Constant-initialised, with the names for its parts: statics of other
// units may read them before main.
constinit Wallet ControlData::wallet;
constinit int& ControlData::varJewel = wallet.coins;
constinit bool& ControlData::isJewelUpdate = wallet.changed;
constinit std::atomic<int>& ControlData::inShopItemBuy = wallet.pack;
constinit double& ControlData::mTimeAds = wallet.giftTime;
const char* const ControlData::arrAlphabet[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                  "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                  "S", "T", "U", "V", "W", "X", "Y", "Z"};
// Constant-initialised: the routes are registered before any scene runs.
constinit Navigator ControlData::navigator;

namespace {

eng::Settings& store() {
    return *eng::Settings::getInstance();
}

// A clock a little ahead (another device, a time zone slip) is kept; a
// stored time further ahead than this is not a time the game wrote.
constexpr double kMaxTimeAhead = 86400.0;

// A stored value the game cannot have written (an edited or stale file) is
// clamped to what it can write, or dropped so that its default is used;
// one log line names the key.
void checkStoredValues(double now) {
    eng::Settings& s = store();
    using Type = eng::Settings::Value::Type;
    // Once the key is gone, reads fall back to the default; for kTimeAds, loadDataForGames then
    // stores a new start.
    auto drop = [&](const std::string& key, const char* why) {
        eng::log("settings: \"%s\" %s; treated as missing", key.c_str(), why);
        s.removeKey(key);
    };
    // The loop runs over the key table, not the store, so removing an entry cannot invalidate it.
    for (const keys::Int* r : keys::kInts) {
        auto it = s.all().find(r->name);
        if (it == s.all().end()) continue;
        if (it->second.type != Type::Int) {
            drop(r->name, "is not a whole number");
            continue;
        }
        const int v = it->second.i;
        if (v >= r->lo && v <= r->hi) continue;
        // v is out of range here and goes to the bound it passed: with bounds 0 and 10, 40 becomes
        // 10 and -5 becomes 0.
        const int to = v < r->lo ? r->lo : r->hi;
        eng::log("settings: \"%s\" is %d, outside %d to %d; using %d", r->name, v, r->lo, r->hi,
                 to);
        keys::write(*r, to);
    }
    std::vector<std::string> flags;
    for (const keys::Flag* f : keys::kFlags) flags.push_back(f->name);
    for (int level = 1; level <= keys::kLevelsWithFlags; ++level)
        for (const keys::LevelFlag* f : keys::kLevelFlags) flags.push_back(f->of(level));
    for (const std::string& key : flags) {
        auto it = s.all().find(key);
        if (it != s.all().end() && it->second.type != Type::Bool) drop(key, "is not true or false");
    }
    auto it = s.all().find(keys::kTimeAds.name);
    if (it != s.all().end()) {
        const auto& v = it->second;
        // A whole-number time is accepted too; a bool becomes -1, which the test below rejects as
        // negative.
        const double t = v.type == Type::Double ? v.d
                         : v.type == Type::Int  ? v.i
                                                : -1.0;  // bool: no time
        // With now at 1000000, a stored 1086400 is kept and 1086401 is dropped. isfinite is needed
        // for NaN, for which both comparisons are false.
        if (!std::isfinite(t) || t < 0 || t > now + kMaxTimeAhead)
            drop(keys::kTimeAds.name, "is not a time up to a day from now");
    }
}

}  // namespace

// --- persistence ------------------------------------------------------------

void ControlData::loadDataForGames() {
    const double now = eng::Director::getInstance()->now();
    checkStoredValues(now);
    varLevel = keys::read(keys::kLevel);
    getAudio();
    wallet.load(now);
    varLevelPlay = 1;
}

void ControlData::saveLevel(int level) {
    // Progress never moves back through here: with varLevel at 5, a save of 3 is ignored. An equal
    // level is still written and flushed.
    if (varLevel > level) return;
    varLevel = level;
    keys::write(keys::kLevel, varLevel);
    store().flush();
}

void ControlData::saveJewel() {
    wallet.save();
}

void ControlData::addJewel(int coins) {
    wallet.add(coins);
}

void ControlData::getAudio() {
    ControlAudio::isMusic = keys::read(keys::kMusic);
    ControlAudio::isSound = keys::read(keys::kSound);
}

void ControlData::saveAudio() {
    keys::write(keys::kMusic, ControlAudio::isMusic);
    keys::write(keys::kSound, ControlAudio::isSound);
    store().flush();
}

void ControlData::setIsHints(int level) {
    wallet.markHint(level);
}

bool ControlData::getIsHints(int level) {
    return wallet.hasHint(level);
}

void ControlData::setBonusLevel(int level) {
    wallet.markBonus(level);
}

bool ControlData::getBonusLevel(int level) {
    return wallet.hasBonus(level);
}

void ControlData::setTimeAds(bool flush) {
    wallet.setGiftTime(eng::Director::getInstance()->now(), flush);
}

void ControlData::setCoinsAds(int coins) {
    wallet.setNextGift(coins);
}

int ControlData::getCoinsAds() {
    return wallet.nextGift();
}

void ControlData::setIsRate(bool rated) {
    keys::write(keys::kRate, rated);
}

bool ControlData::getIsRate() {
    return keys::read(keys::kRate);
}

void ControlData::resetForTests() {
    varLevel = 0;
    varLevelPlay = 0;
    wallet.reset();
    ControlAudio::isMusic = true;
    ControlAudio::isSound = true;
    TradeHelper::discardPending();
}

// --- router -------------------------------------------------------------------

void ControlData::sendLevel(int level) {
    // Levels above 31 are capped, so sendLevel(40) shows 31.
    int play = level < 31 ? level : 31;
    varLevelPlay = play;
    // Progress is saved as the level is opened, not when it is finished; opening a lower level
    // leaves varLevel alone.
    if (varLevel < play) saveLevel(play);
    navigator.showLevel(level < 1 ? 1 : play);
}

// --- layout factories -----------------------------------------------------------

void ControlData::createSprite(eng::Node* parent, eng::Sprite** out, std::string path,
                               eng::Vec2 pos, int z) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    // Written before the null test, so after a failure the caller's pointer is null rather than
    // stale.
    if (out) *out = sprite;
    if (!sprite) return;
    sprite->setPosition(pos);
    parent->addChild(sprite, z);
}

void ControlData::createSprite(eng::Node* parent, std::string path, eng::Vec2 pos, int z) {
    createSprite(parent, nullptr, std::move(path), pos, z);
}

void ControlData::createSprite(eng::Node* parent, std::string path, int scale, eng::Vec2 pos,
                               int z) {
    // Filled in by the call below and left null on failure, so only a sprite that was made is
    // scaled.
    eng::Sprite* sprite = nullptr;
    createSprite(parent, &sprite, std::move(path), pos, z);
    if (sprite) sprite->setScale(static_cast<float>(scale));
}

void ControlData::createFontsTTF(eng::Node* parent, std::string text, std::string font, int size,
                                 eng::Vec2 pos, int z) {
    eng::Label* label =
        eng::Label::createWithTTF(text, font, static_cast<float>(size), eng::Size(0, 0),
                                  eng::TextHAlign::Left, eng::TextVAlign::Top);
    if (!label) return;
    label->setPosition(pos);
    parent->addChild(label, z);
}

void ControlData::createFontsTTF(eng::Node* parent, eng::Label** out, int size, eng::Vec2 anchor,
                                 eng::Vec2 pos, int z) {
    eng::Label* label =
        eng::Label::createWithTTF("000", kFont, static_cast<float>(size), eng::Size(0, 0),
                                  eng::TextHAlign::Left, eng::TextVAlign::Top);
    if (out) *out = label;
    if (!label) return;
    label->setAnchorPoint(anchor);
    label->setPosition(pos);
    parent->addChild(label, z);
}

void ControlData::createButton(eng::Menu* menu, std::string path, eng::Vec2 pos, int tag,
                               ButtonCallback cb) {
    createButton(menu, nullptr, std::move(path), pos, tag, std::move(cb));
}

void ControlData::createButton(eng::Menu* menu, eng::MenuItem** out, std::string path,
                               eng::Vec2 pos, int tag, ButtonCallback cb) {
    eng::Sprite* normal = eng::Sprite::create(path);
    // The pressed state needs its own sprite, since dimming a shared one to 200 of 255 would dim
    // both states. Its texture comes from the cache, without a second decode.
    eng::Sprite* pressed = eng::Sprite::create(path);
    if (pressed) pressed->setOpacity(200);
    eng::MenuItem* item = eng::MenuItem::create(normal, pressed, std::move(cb));
    if (out) *out = item;
    if (!item) return;
    item->setPosition(pos);
    item->setTag(tag);
    menu->addChild(item);
}

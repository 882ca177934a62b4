// The game's state, its persistence, the layout factories and the level
// router. Static members only: there is one game per process.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "core/Navigator.h"
#include "core/Wallet.h"
#include "eng/Engine.h"

class ControlData {
public:
    ControlData() = delete;

    // --- state --------------------------------------------------------
    static int varLevel;      // highest level unlocked, 1..31
    static int varLevelPlay;  // level being played (next level after a win)
    // The coins and every rule of them; the names below stand for its parts.
    static Wallet wallet;
    static int& varJewel;                    // coin balance
    static bool& isJewelUpdate;              // coin labels must be redrawn
    static std::atomic<int>& inShopItemBuy;  // pack of the last purchase request
    static constexpr const int (&arrShopJewelReceive)[5] = Wallet::kPackCoins;
    static const char* const arrAlphabet[26];
    static double& mTimeAds;  // wall-clock time of the last gift claim

    // --- persistence ------------------------------------------------------
    static void loadDataForGames();
    static void saveLevel(int level);
    static void saveJewel();
    // Coins in: the balance stops at the largest int instead of wrapping.
    static void addJewel(int coins);
    static void getAudio();
    static void saveAudio();
    static void setIsHints(int level);
    static bool getIsHints(int level);
    static void setBonusLevel(int level);
    static bool getBonusLevel(int level);
    // Without the flush when a flush of the caller follows (a gift claim).
    static void setTimeAds(bool flush = true);
    static void setCoinsAds(int coins);
    static int getCoinsAds();
    static void setIsRate(bool rated);
    static bool getIsRate();
    // Every variable back to its value before start-up (and host answers
    // still queued are dropped): a new process, for tests and restarts.
    static void resetForTests();

    // --- router -----------------------------------------------------------
    static void sendLevel(int level);
    // The routes to the screens and the levels, registered by the app at
    // start-up; every way out of a scene goes through them.
    static Navigator navigator;

    // --- layout factories ---------------------------------------------------
    using ButtonCallback = std::function<void(eng::MenuItem*)>;
    static void createSprite(eng::Node* parent, eng::Sprite** out, std::string path, eng::Vec2 pos,
                             int z);
    static void createSprite(eng::Node* parent, std::string path, eng::Vec2 pos, int z);
    static void createSprite(eng::Node* parent, std::string path, int scale, eng::Vec2 pos, int z);
    static void createFontsTTF(eng::Node* parent, std::string text, std::string font, int size,
                               eng::Vec2 pos, int z);
    static void createFontsTTF(eng::Node* parent, eng::Label** out, int size, eng::Vec2 anchor,
                               eng::Vec2 pos, int z);
    static void createButton(eng::Menu* menu, std::string path, eng::Vec2 pos, int tag,
                             ButtonCallback cb);
    static void createButton(eng::Menu* menu, eng::MenuItem** out, std::string path, eng::Vec2 pos,
                             int tag, ButtonCallback cb);

    static constexpr const char* kFont = "fonts/fonts_games.TTF";
};

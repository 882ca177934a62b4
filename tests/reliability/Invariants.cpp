/*
 * Inspects the running game and returns the first broken rule as text, or an empty string when all
 * hold. start() takes a baseline; check() then tests coins and level numbers against their ranges,
 * has checkStore() compare them with the settings in memory and on disk, and has checkLevel() look
 * into the level on show. Between calls it keeps the last level seen, the last flush count and a
 * counter that spaces out the full file comparison. everyScreen() stands apart and only lists ways
 * to reach the screens.
 */
#include "Invariants.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "levels/S008.h"
#include "levels/S020.h"
#include "levels/S023.h"
#include "levels/S027.h"
#include "screens/SceneEnd.h"
#include "screens/SceneHome.h"
#include "screens/SceneRate.h"
#include "screens/SceneShop.h"
#include "support/GameHarness.h"

namespace {

// The long parameters convert the ints, bools and sizes that callers pass, so each placeholder
// must be %ld. Text past 255 characters is cut.
std::string str(const char* fmt, long a = 0, long b = 0, long c = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// The types are compared first because only the field that belongs to the type counts: an int 1
// differs from a double 1.0.
bool sameValue(const eng::Settings::Value& a, const eng::Settings::Value& b) {
    using T = eng::Settings::Value::Type;
    if (a.type != b.type) return false;
    switch (a.type) {
        case T::Bool:
            return a.b == b.b;
        case T::Int:
            return a.i == b.i;
        case T::Double:
            // Equal bytes let a NaN match itself, which == denies; == lets 0.0 match -0.0, whose
            // bytes differ.
            return std::memcmp(&a.d, &b.d, sizeof a.d) == 0 || a.d == b.d;
    }
    return false;
}

template <std::size_t N>
bool isPermutation(const int (&a)[N]) {
    // N values that are all in 0..N-1 with none repeated must cover the whole range: {2,0,1}
    // passes, {0,0,2} fails at the second 0. The range test comes first because v is then used as
    // an index.
    bool seen[N] = {};
    for (int v : a) {
        if (v < 0 || v >= static_cast<int>(N) || seen[v]) return false;
        seen[v] = true;
    }
    return true;
}

}  // namespace

void InvariantChecker::start() {
    // Taken anew after a restart; a level kept from an earlier run would make a lower starting
    // level look like a fall.
    lastLevel_ = ControlData::varLevel;
    lastFlushes_ = eng::Settings::getInstance()->flushCount();
}

std::string InvariantChecker::check() {
    if (ControlData::varJewel < 0) return str("coins negative: %ld", ControlData::varJewel);
    const int level = ControlData::varLevel;
    if (level < 1 || level > 31) return str("varLevel out of 1..31: %ld", level);
    if (level < lastLevel_) return str("varLevel fell from %ld to %ld", lastLevel_, level);
    // The floor rises with the level: after 3 and 4, another 3 is reported as a fall from 4 to 3.
    lastLevel_ = level;
    const int play = ControlData::varLevelPlay;
    // The level being played may be 32, one more than varLevel may reach.
    if (play < 1 || play > 32) return str("varLevelPlay out of 1..32: %ld", play);
    if (auto e = checkStore(); !e.empty()) return e;
    return checkLevel();
}

std::string InvariantChecker::checkStore() {
    eng::Settings& s = *eng::Settings::getInstance();
    const auto& mem = s.all();
    // The game keeps level and coins stored at once, with every change.
    auto kept = [&](const std::map<std::string, eng::Settings::Value>& m, const char* key,
                    int value, const char* where) -> std::string {
        auto it = m.find(key);
        // A key not stored yet is no error.
        if (it == m.end()) return "";
        // Another type reads as -1, which cannot match: check() has already made sure that the
        // level is at least 1 and the coins at least 0.
        const int v = it->second.type == eng::Settings::Value::Type::Int ? it->second.i : -1;
        if (v == value) return "";
        return std::string(where) + " " + key + " = " + std::to_string(v) + ", in memory " +
               std::to_string(value);
    };
    for (auto e : {kept(mem, "vzq", ControlData::varLevel, "stored"),
                   kept(mem, "vzw", ControlData::varJewel, "stored")})
        if (!e.empty()) return e;

    const bool gameFlushed = s.flushCount() != lastFlushes_;
    // The counter moves only on checks without a flush by the game; the 1000th of them goes on to
    // the full comparison.
    if (!gameFlushed && ++sinceFullCheck_ < 1000) return "";
    auto readDisk = [&]() {
        std::ifstream in(s.getFilePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return eng::Settings::parse(text.str(), AppDelegate::config().settingsHeader);
    };
    if (gameFlushed) {
        auto disk = readDisk();
        if (!disk) return "after a flush the settings file does not parse";
        for (auto e : {kept(*disk, "vzq", ControlData::varLevel, "flushed"),
                       kept(*disk, "vzw", ControlData::varJewel, "flushed")})
            if (!e.empty()) return e;
        // One direction only: memory may have gained keys since the game's flush, but the file
        // cannot hold a key that memory lacks.
        for (const auto& [key, v] : *disk)
            if (!mem.count(key)) return "flushed key " + key + " is not in memory";
    }
    if (sinceFullCheck_ >= 1000) {
        // A flush of our own: the file must then be memory, key for key.
        sinceFullCheck_ = 0;
        s.flush();
        auto disk = readDisk();
        if (!disk) return "after a flush the settings file does not parse";
        // Equal sizes, with every memory key found in the file below, leave no room for an extra
        // key in the file.
        if (disk->size() != mem.size())
            return str("after a flush the file has %ld keys, memory %ld", long(disk->size()),
                       long(mem.size()));
        for (const auto& [key, v] : mem) {
            auto it = disk->find(key);
            if (it == disk->end() || !sameValue(it->second, v))
                return "after a flush the file differs from memory at key " + key;
        }
    }
    // Read after our own flush, so that the next check does not take it for one by the game.
    lastFlushes_ = s.flushCount();
    return "";
}

std::string InvariantChecker::checkLevel() {
    auto* shell = h_.layer<LevelShell>();
    // A level's fields hold its state once it is built.
    if (!shell || !shell->isScheduled("update")) return "";
    if (LayerHeader* hd = shell->header) {
        int dialogs = 0;
        for (eng::Node* c : hd->getChildren())
            if (c->kind() == "ColorLayer" && c->getLocalZOrder() == 20) ++dialogs;
        if (dialogs > 1) return str("%ld header dialogs open", dialogs);
        if (hd->isDialogOpen != (hd->layerDialog != nullptr))
            return str("isDialogOpen %ld but layerDialog %ld", hd->isDialogOpen,
                       hd->layerDialog != nullptr);
        if (hd->layerDialog && hd->layerDialog->getParent() != hd)
            return "layerDialog is not in the header";
        if (hd->isDialogOpen != (std::strcmp(hd->openDialogName(), "none") != 0))
            return std::string("isDialogOpen disagrees with the dialog name ") +
                   hd->openDialogName();
        if (hd->layerDialog && dialogs != 1) return "layerDialog set but no dialog shown";
    }
    if (auto* l = h_.layer<S008>()) {
        int free = 0;
        for (bool full : l->arrCellFull) free += full ? 0 : 1;
        if (free != 1) return str("level 8 has %ld free cells", free);
    }
    if (auto* l = h_.layer<S020>()) {
        if (!isPermutation(l->arrIndex)) return "level 20 arrIndex is not a permutation";
        // The range is tested before varEmpty serves as an index; 8 is the number of the empty
        // piece.
        if (l->varEmpty < 0 || l->varEmpty > 8 || l->arrIndex[l->varEmpty] != 8)
            return str("level 20 empty point %ld does not hold the empty piece", l->varEmpty);
    }
    if (auto* l = h_.layer<S023>()) {
        if (!isPermutation(l->arrIndex)) return "level 23 arrIndex is not a permutation";
    }
    if (auto* l = h_.layer<S027>()) {
        // Which block covers each cell of the 4 by 5 board, -1 for none.
        int owner[4][5];
        for (auto& col : owner)
            for (int& c : col) c = -1;
        for (int i = 0; i < l->numItem; ++i) {
            const int type = l->arrType[i];
            if (type < 0 || type > 3) return str("level 27 block %ld has type %ld", i, type);
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy) {
                    // Only filled cells of the 2 by 2 shape count, so an empty corner may hang
                    // over the edge. A filled cell at dx 1 of a block at x 3 gives x 4 and is
                    // reported.
                    if (!S027::arrMaI[type][dx][dy]) continue;
                    const int x = static_cast<int>(l->arrPosMa[i].x) + dx;
                    const int y = static_cast<int>(l->arrPosMa[i].y) + dy;
                    if (x < 0 || x >= 4 || y < 0 || y >= 5)
                        return str("level 27 block %ld off the board at %ld,%ld", i, x, y);
                    if (owner[x][y] != -1)
                        return str("level 27 blocks %ld and %ld overlap", owner[x][y], i);
                    owner[x][y] = i;
                }
        }
    }
    return "";
}

std::vector<Screen> everyScreen() {
    // Captured by copy below, because the returned functions outlive this local.
    auto to = [](eng::Scene* s) { eng::Director::getInstance()->replaceScene(s); };
    std::vector<Screen> all = {
        {"SceneHome", [to] { to(SceneHome::createScene()); }},
        {"SceneShop", [to] { to(SceneShop::createScene()); }},
        {"SceneEnd", [to] { to(SceneEnd::createScene()); }},
        {"SceneRate", [to] { to(SceneRate::createScene()); }},
    };
    for (int n = 1; n <= 31; ++n) {
        char name[8];
        std::snprintf(name, sizeof name, "S0%02d", n);
        // Through the router, as the game goes to a level.
        all.push_back({name, [n] { ControlData::sendLevel(n); }});
    }
    return all;
}

/*
 * Passes typed key descriptions on to the engine's settings store: the type of the key picks the
 * getter or setter, and its missing value goes along as the default.
 */
#include "core/SettingKeys.h"

#include <cstdio>

#include "eng/Engine.h"

namespace keys {

namespace {
eng::Settings& store() {
    return *eng::Settings::getInstance();
}
}  // namespace

std::string LevelFlag::of(int level) const {
    char buf[32];
    // Prefix "vzr" and level 31 give "vzr31"; a name past 31 characters would be cut.
    std::snprintf(buf, sizeof buf, "%s%d", prefix, level);
    return buf;
}

int read(const Int& key) {
    return store().getIntegerForKey(key.name, key.missing);
}
bool read(const Flag& key) {
    return store().getBoolForKey(key.name, key.missing);
}
bool read(const LevelFlag& key, int level) {
    return store().getBoolForKey(key.of(level), key.missing);
}
double read(const Time& key, double missing) {
    return store().getDoubleForKey(key.name, missing);
}
bool isStored(const Time& key) {
    // Searches the stored entries, since a read with a default cannot tell a missing time from an
    // equal stored one.
    return store().all().count(key.name) != 0;
}

void write(const Int& key, int value) {
    store().setIntegerForKey(key.name, value);
}
void write(const Flag& key, bool value) {
    store().setBoolForKey(key.name, value);
}
void write(const LevelFlag& key, int level, bool value) {
    store().setBoolForKey(key.of(level), value);
}
void write(const Time& key, double value) {
    store().setDoubleForKey(key.name, value);
}

}  // namespace keys

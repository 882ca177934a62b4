// Helper of the durability test: loads the settings file, reports what it
// found on stdout, then changes and flushes it forever, reporting each flush
// as it starts and once it returned. The test kills it with SIGKILL at
// chosen points of its start-up and of its flushes.
//
// Generation g stores: "gen" = g, "half" = g / 2.0, "odd" = g is odd, and
// "k0" .. "k<g % 23>" = g * 3 + i (so the file grows and shrinks). A state
// that mixes two generations, or misses keys, is torn.
//
//   settings_writer FILE
//   stdout: "loaded none" | "loaded G ok" | "loaded G torn", then
//           "flushing G", "flushed G", "flushing G+1", ...
//   or "locked" (exit 3) when another process holds the folder
#include <unistd.h>

#include <cstdio>
#include <string>

#include "eng/Log.h"
#include "eng/Settings.h"

namespace {

void say(const std::string& s) {
    std::string line = s + "\n";
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(1, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::string key(int i) {
    return "k" + std::to_string(i);
}

bool consistent(const eng::Settings& s, int g) {
    const auto& all = s.all();
    const int extra = g % 23 + 1;
    if (all.size() != static_cast<std::size_t>(3 + extra)) return false;
    if (s.getDoubleForKey("half", -1) != g / 2.0) return false;
    if (s.getBoolForKey("odd", g % 2 == 0) != (g % 2 == 1)) return false;
    for (int i = 0; i < extra; ++i)
        if (!all.count(key(i)) || s.getIntegerForKey(key(i), -1) != g * 3 + i) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_writer FILE\n");
        return 2;
    }
    eng::setLogSink([](const std::string&) {});
    eng::Settings& s = *eng::Settings::getInstance();
    if (!s.open(argv[1], "settings-writer 1")) {
        say("locked");
        return 3;
    }
    int g = 0;
    if (s.all().empty()) {
        say("loaded none");
    } else {
        g = s.getIntegerForKey("gen", -1);
        say("loaded " + std::to_string(g) + (consistent(s, g) ? " ok" : " torn"));
    }
    for (;;) {
        ++g;
        // The key set shrinks back to one "k" key: drop the others first.
        if (g % 23 == 0) s.clear();
        // Changed key by key, as the game does, then one flush.
        s.setIntegerForKey("gen", g);
        for (int i = 0; i <= g % 23; ++i) s.setIntegerForKey(key(i), g * 3 + i);
        s.setDoubleForKey("half", g / 2.0);
        s.setBoolForKey("odd", g % 2 == 1);
        say("flushing " + std::to_string(g));
        s.flush();
        say("flushed " + std::to_string(g));
    }
}

// The script of the automation mode: one command a line. The whole script
// is read before anything runs, so a typo on line 90 never leaves a run
// half done.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace automation {

enum class Op {
    Wait,
    Tap,
    Drag,
    Down,
    Move,
    Up,
    Cancel,
    Back,
    Background,
    Foreground,
    Video,
    Purchase,
    Screenshot,
    Dump,
    Expect,
};

struct Command {
    Op op = Op::Wait;
    int line = 0;            // 1-based line of the script
    double seconds = 0;      // wait
    float x = 0, y = 0;      // tap, touch phases, drag start
    float x2 = 0, y2 = 0;    // drag end
    int steps = 10;          // drag
    int id = 0;              // touch phases
    bool ok = false;         // video, purchase
    std::string path;        // screenshot, dump ("-" = standard output)
    std::string key, value;  // expect
};

struct Script {
    std::vector<Command> commands;
    std::string error;  // "line N: ..." when the script is refused
    bool ok() const { return error.empty(); }
};

Script parseScript(std::string_view text);

// Top-level keys of the state, in the order of the dump. Text keys compare
// as they stand; the others as JSON values.
struct StateKey {
    const char* name;
    bool text;
};
const std::vector<StateKey>& stateKeys();
const StateKey* findStateKey(std::string_view name);

// Parsing of the command-line values of the mode: "WxH" and seconds.
bool parseScreenSize(std::string_view text, int& w, int& h);
bool parseSeconds(std::string_view text, double& seconds);

}  // namespace automation

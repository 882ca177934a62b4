// The script of the automation mode: one command a line; blank lines and
// lines starting with # are skipped. The whole script is read before
// anything runs, so a typo on line 90 never leaves a run half done.
//
// Positions are canvas units (1080 x 1920, y up). Frames are 1/40 s.
//   wait S                      S seconds of frames (fractions allowed)
//   tap X Y                     down, a frame, up, a frame
//   drag X1 Y1 X2 Y2 [N]        down, N moves a frame apart, up (N = 10)
//   down|move|up|cancel ID X Y  one touch phase, then a frame
//   back                        the back key, then a frame
//   background | foreground     the application events
//   video ok|fail               the host's rewarded-video answer
//   purchase ok|fail            the host's purchase answer
//   screenshot FILE             the frame as a PNG
//   dump FILE|-                 the state as JSON (- = standard output)
//   expect KEY VALUE            a top-level key of the state equals VALUE
//   expect pixel X Y RRGGBB [T] the frame, rendered as for a screenshot, has
//                               colour RRGGBB (hex) at the canvas point; each
//                               channel may be off by T (0 to 255, T = 0)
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
    std::string key, value;  // expect ("pixel": x, y, rgb, tolerance)
    unsigned rgb = 0;        // expect pixel: 0xRRGGBB
    int tolerance = 0;       // expect pixel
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

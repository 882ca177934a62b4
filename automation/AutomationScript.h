// The script of the automation mode: one command a line; blank lines and
// lines starting with # are skipped, as is a byte-order mark at the start.
// The whole script is read before anything runs, so a typo on line 90
// never leaves a run half done; it is read line by line, and a line longer
// than kMaxLineLength (or a script of more than kMaxCommands) is refused.
//
// Positions are canvas units (1080 x 1920, y up). Frames are 1/40 s.
// A script may begin with how the game starts, before its first other
// command (the command line's --now and --screen hold over these):
//   now SECONDS                 the wall clock at the start
//   screen WxH                  the frame size in pixels at the start
//   setting KEY bool|int|double VALUE
//                               the saved game it starts from, a key a line
//                               (then it runs on a new folder of its own
//                               unless --data-dir names an empty one)
// Then:
//   wait S                      S seconds of frames (fractions allowed)
//   tap X Y                     down, a frame, up, a frame
//   drag X1 Y1 X2 Y2 [N]        down, N moves a frame apart, up (N = 10)
//   down|move|up|cancel ID X Y  one touch phase, then a frame
//   back                        the back key, then a frame
//   wheel X Y DX DY             the mouse wheel turned by DX, DY notches
//                               with the pointer at X Y, then a frame
//   resize WxH                  the window resized to W x H pixels
//   background | foreground     the application events
//   video ok|fail               the host's rewarded-video answer
//   purchase ok|fail            the host's purchase answer
//   screenshot FILE             the frame as a PNG
//   dump FILE|-                 the state as JSON (- = standard output)
// FILE is a relative path inside the output folder the command line names.
//   expect KEY VALUE            a top-level key of the state equals VALUE
//   expect pixel X Y RRGGBB [T] the frame, rendered as for a screenshot, has
//                               colour RRGGBB (hex) at the canvas point; each
//                               channel may be off by T (0 to 255, T = 0)
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace automation {

enum class Op {
    Now,
    Screen,
    Setting,
    Wait,
    Tap,
    Drag,
    Down,
    Move,
    Up,
    Cancel,
    Back,
    Wheel,
    Resize,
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
    int line = 0;               // 1-based line of the script
    double seconds = 0;         // wait, now
    float x = 0, y = 0;         // tap, touch phases, drag start, wheel
    float x2 = 0, y2 = 0;       // drag end, wheel notches
    int width = 0, height = 0;  // screen, resize
    int steps = 10;             // drag
    int id = 0;                 // touch phases
    bool ok = false;            // video, purchase
    std::string path;           // screenshot, dump ("-" = standard output)
    std::string key, value;     // expect ("pixel": x, y, rgb, tolerance); setting
    enum class Type { Bool, Int, Double } type = Type::Int;  // setting
    double number = 0;                                       // setting (0 or 1 for a bool)
    unsigned rgb = 0;                                        // expect pixel: 0xRRGGBB
    int tolerance = 0;                                       // expect pixel
};

struct Script {
    std::vector<Command> commands;
    std::string error;  // "line N: ..." when the script is refused
    bool ok() const { return error.empty(); }
    // The line of the first command that writes a file (0: none does).
    int firstFileOutput() const;
    // Whether its start-up lines give a saved game (setting lines).
    bool startsFromASave() const;
};

inline constexpr std::size_t kMaxLineLength = 8192;
inline constexpr std::size_t kMaxCommands = 1'000'000;

Script parseScript(std::string_view text);
// Reads the script from `in` to its end, or up to the first line refused
// (the rest is not read).
Script readScript(std::FILE* in);

// Empty when `path` may name an output inside the output folder (relative,
// without a ".." component), else why not.
std::string outputPathProblem(std::string_view path);

// Top-level keys of the state, in the order of the dump. Text keys compare
// as they stand; the others as JSON values.
struct StateKey {
    const char* name;
    bool text;
};
const std::vector<StateKey>& stateKeys();
const StateKey* findStateKey(std::string_view name);

// Parsing of the command-line values of the mode: "WxH" and seconds (from
// 0 to the end of the year 9999, so that the clock's frame steps still
// count).
bool parseScreenSize(std::string_view text, int& w, int& h);
bool parseSeconds(std::string_view text, double& seconds);
inline constexpr double kMaxSeconds = 253402300799.0;
// The line that refuses a value of --screen or --now, or empty.
std::string screenProblem(std::string_view text);
std::string nowProblem(std::string_view text);

}  // namespace automation

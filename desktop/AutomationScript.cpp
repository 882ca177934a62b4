/*
 * Turns script text into a list of checked commands, and parses a few command-line values with the
 * same number rules. parseScript splits the text into lines, finds each command by its first word
 * and lets readArguments take the remaining words through a LineReader. The first bad line stops
 * the parsing and leaves an error with its line number and no commands, so a script is either
 * accepted whole or not at all. Most values are range-checked here, so the code that runs the
 * commands can rely on them.
 */
#include "AutomationScript.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace automation {

namespace {

// Longer waits are a typo; even this one is hours of frames.
constexpr double kMaxWait = 10'000'000;
// Keeps coordinates well within what a float holds: at a million its steps are 1/16 of a unit, so
// narrowing from double loses little.
constexpr double kMaxCoordinate = 1'000'000;
// Each step of a drag costs a frame when the script runs, so this also bounds how long one drag
// can take.
constexpr int kMaxSteps = 10'000;
constexpr int kMaxTouchId = 1'000;

// The newline is left out because lines are already split at it. The carriage return is included,
// so files with Windows line endings read the same.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Returns a view into the same text, without copying; text of blanks alone becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The next word of `rest`, which is left after it.
std::string_view nextWord(std::string_view& rest) {
    // Trimming before and after keeps a rule that LineReader depends on: the rest has no blanks at
    // either end, so an empty rest means no arguments are left. From "tap 10 20" the word is "tap"
    // and the rest "10 20".
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    rest = trim(rest);
    return word;
}

// Accepts a number only if it fills the whole text, so "5px" is refused. from_chars ignores the
// locale, which keeps the point as decimal sign everywhere, but takes no plus sign, hence the step
// that drops one.
bool parseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    if (text.front() == '+') text.remove_prefix(1);
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars also reads "inf" and "nan", which the finite check refuses; a range test alone
    // would let a nan through, as its comparisons are all false.
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Refuses a fraction, trailing characters and a value too large for int. Unlike parseDouble it
// takes no leading plus.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

struct CommandInfo {
    const char* name;
    Op op;
    const char* usage;  // arguments, for the message of a bad line
};

// One row for each command a script may use. A new command also needs a case in readArguments, or
// its lines are refused as unhandled.
const CommandInfo kCommands[] = {
    {"wait", Op::Wait, "wait SECONDS"},
    {"tap", Op::Tap, "tap X Y"},
    {"drag", Op::Drag, "drag X1 Y1 X2 Y2 [STEPS]"},
    {"down", Op::Down, "down ID X Y"},
    {"move", Op::Move, "move ID X Y"},
    {"up", Op::Up, "up ID X Y"},
    {"cancel", Op::Cancel, "cancel ID X Y"},
    {"back", Op::Back, "back"},
    {"background", Op::Background, "background"},
    {"foreground", Op::Foreground, "foreground"},
    {"video", Op::Video, "video ok|fail"},
    {"purchase", Op::Purchase, "purchase ok|fail"},
    {"screenshot", Op::Screenshot, "screenshot FILE"},
    {"dump", Op::Dump, "dump FILE|-"},
    {"expect", Op::Expect, "expect KEY VALUE, or expect pixel X Y RRGGBB [TOLERANCE]"},
};

// Reads one command's arguments from `rest`; false with `why` set when
// they do not fit.
class LineReader {
public:
    // Expects rest already trimmed, since restOfLine, more and end test it as it stands. The error
    // text goes to the caller's string, which must outlive the reader.
    LineReader(std::string_view rest, std::string& why) : rest_(rest), why_(why) {}

    // Checks the range on the double, before narrowing to float.
    bool coordinate(const char* what, float& out) {
        std::string_view w = nextWord(rest_);
        double v = 0;
        if (w.empty()) return fail(std::string("missing ") + what);
        if (!parseDouble(w, v) || std::fabs(v) > kMaxCoordinate)
            return fail(std::string(what) + " is not a coordinate: \"" + std::string(w) + "\"");
        out = static_cast<float>(v);
        return true;
    }
    bool seconds(double& out) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail("missing SECONDS");
        if (!parseDouble(w, out) || out < 0 || out > kMaxWait)
            return fail("SECONDS must be a number from 0 to 10000000, not \"" + std::string(w) +
                        "\"");
        return true;
    }
    // Both bounds are included. The value may already be stored in out when the range check fails,
    // so out counts only after a true result.
    bool integer(const char* what, int lo, int hi, int& out) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail(std::string("missing ") + what);
        if (!parseInt(w, out) || out < lo || out > hi)
            return fail(std::string(what) + " must be a whole number from " + std::to_string(lo) +
                        " to " + std::to_string(hi) + ", not \"" + std::string(w) + "\"");
        return true;
    }
    bool okOrFail(bool& out) {
        std::string_view w = nextWord(rest_);
        if (w == "ok")
            out = true;
        else if (w == "fail")
            out = false;
        else
            return fail(w.empty() ? std::string("missing ok or fail")
                                  : "expected ok or fail, not \"" + std::string(w) + "\"");
        return true;
    }
    // The rest of the line as one value (a file name may hold spaces).
    bool restOfLine(const char* what, std::string& out) {
        // Inner blanks are kept, so "screenshot my shot.png" names the file "my shot.png". Nothing
        // remains afterwards, which is why callers need no end check.
        if (rest_.empty()) return fail(std::string("missing ") + what);
        out = std::string(rest_);
        rest_ = {};
        return true;
    }
    bool colour(unsigned& out) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail("missing RRGGBB");
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out, 16);
        // The length check refuses short forms such as "FFF", and a "0x" prefix fails because
        // parsing stops at the x.
        if (w.size() != 6 || ec != std::errc() || p != w.data() + w.size())
            return fail("RRGGBB must be six hex digits, not \"" + std::string(w) + "\"");
        return true;
    }
    bool word(std::string& out, const char* what) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail(std::string("missing ") + what);
        out = std::string(w);
        return true;
    }
    // Tells whether an optional last argument was given.
    bool more() const { return !rest_.empty(); }
    // Called after the last argument, so that surplus words are an error rather than being
    // ignored.
    bool end() {
        if (rest_.empty()) return true;
        return fail("unexpected \"" + std::string(rest_) + "\"");
    }
    // The result is false in every case, so a reader can store its message and give up in one
    // return statement.
    bool fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

private:
    std::string_view rest_;
    std::string& why_;
};

// The checks are chained with short-circuit operators: arguments are read from left to right, and
// the first failure ends the chain, so its message is not overwritten.
bool readArguments(Command& c, std::string_view rest, std::string& why) {
    LineReader r(rest, why);
    switch (c.op) {
        case Op::Wait:
            return r.seconds(c.seconds) && r.end();
        case Op::Tap:
            return r.coordinate("X", c.x) && r.coordinate("Y", c.y) && r.end();
        case Op::Drag:
            if (!r.coordinate("X1", c.x) || !r.coordinate("Y1", c.y) || !r.coordinate("X2", c.x2) ||
                !r.coordinate("Y2", c.y2))
                return false;
            // Without the optional word c.steps keeps the default of Command; the same holds for
            // the tolerance below.
            if (r.more() && !r.integer("STEPS", 1, kMaxSteps, c.steps)) return false;
            return r.end();
        case Op::Down:
        case Op::Move:
        case Op::Up:
        case Op::Cancel:
            return r.integer("ID", 0, kMaxTouchId, c.id) && r.coordinate("X", c.x) &&
                   r.coordinate("Y", c.y) && r.end();
        case Op::Back:
        case Op::Background:
        case Op::Foreground:
            return r.end();
        case Op::Video:
        case Op::Purchase:
            return r.okOrFail(c.ok) && r.end();
        case Op::Screenshot:
            return r.restOfLine("FILE", c.path);
        case Op::Dump:
            return r.restOfLine("FILE or -", c.path);
        case Op::Expect: {
            if (!r.word(c.key, "KEY")) return false;
            // Handled before the state keys are looked up, because a pixel is not an entry of the
            // state and has arguments of its own.
            if (c.key == "pixel") {
                if (!r.coordinate("X", c.x) || !r.coordinate("Y", c.y) || !r.colour(c.rgb))
                    return false;
                if (r.more() && !r.integer("TOLERANCE", 0, 255, c.tolerance)) return false;
                return r.end();
            }
            const StateKey* key = findStateKey(c.key);
            if (!key) return r.fail("unknown state key \"" + c.key + "\"");
            if (!r.restOfLine("VALUE", c.value)) return false;
            // Checked while parsing, so a slip such as "expect isBusy yes" is reported before the
            // game runs. Keys marked as text take any value and skip this.
            if (!key->text && !nlohmann::json::accept(c.value))
                return r.fail(c.key + " takes a number, true, false or JSON, not \"" + c.value +
                              "\"");
            return true;
        }
    }
    return r.fail("unhandled command");
}

}  // namespace

Script parseScript(std::string_view text) {
    Script script;
    int lineNo = 0;
    std::size_t pos = 0;
    // The comparison includes the end, so pos can equal the size: after "back\n" one more, empty
    // line is read and skipped. Each round moves pos past the line's end, beyond the size on the
    // last line, which ends the loop.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = trim(text.substr(pos, end - pos));
        // Counted before blank lines and comments are skipped, so that messages give the line
        // number an editor shows.
        ++lineNo;
        pos = end + 1;
        // A # starts a comment only as the first character of a line; further on it belongs to the
        // arguments.
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest = line;
        std::string_view name = nextWord(rest);
        const CommandInfo* info = nullptr;
        for (const CommandInfo& s : kCommands)
            if (name == s.name) info = &s;
        // Drops the commands already read, so a refused script cannot be run in part.
        auto refuse = [&](const std::string& why) {
            script.commands.clear();
            script.error = "line " + std::to_string(lineNo) + ": " + why;
        };
        if (!info) {
            refuse("unknown command \"" + std::string(name) + "\"");
            return script;
        }
        Command c;
        c.op = info->op;
        c.line = lineNo;
        std::string why;
        if (!readArguments(c, rest, why)) {
            refuse(why + " (usage: " + info->usage + ")");
            return script;
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

// The state entries a script may expect; the flag marks those whose wanted value is plain text
// rather than JSON. The list is built once and never changed, so pointers into it stay valid.
const std::vector<StateKey>& stateKeys() {
    static const std::vector<StateKey> keys = {
        {"scene", true},     {"time", false},         {"isBusy", false},   {"isDone", false},
        {"varLevel", false}, {"varLevelPlay", false}, {"varJewel", false}, {"isJewelUpdate", false},
        {"isMusic", false},  {"isSound", false},      {"mTimeAds", false}, {"inShopItemBuy", false},
        {"dialog", true},    {"settings", false},     {"host", false},     {"audio", false},
        {"nodes", false},
    };
    return keys;
}

// Null for an unknown name; the match is exact, including case.
const StateKey* findStateKey(std::string_view name) {
    for (const StateKey& k : stateKeys())
        if (name == k.name) return &k;
    return nullptr;
}

// Takes "1280x720" as width 1280 and height 720. It splits at the first x, so "1280x720x2" fails
// because "720x2" is not a whole number. Both sides must lie from 1 to 16384.
bool parseScreenSize(std::string_view text, int& w, int& h) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

// Zero is allowed, negative values are not. The output may have been changed even when the result
// is false.
bool parseSeconds(std::string_view text, double& seconds) {
    return parseDouble(text, seconds) && seconds >= 0;
}

}  // namespace automation

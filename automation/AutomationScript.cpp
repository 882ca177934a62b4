/*
 * Turns script text into a list of checked commands, or into one error that names its line.
 * parseScript and readScript differ in where the lines come from; both feed a Parser, which finds
 * the command by its first word and lets readArguments take the rest through a LineReader. A
 * reader that fails returns false and leaves a reason, and the first refusal empties the command
 * list, so a bad script is never half played. Ranges, output paths, state keys and the place of
 * start-up commands are all settled here, before the game starts. The command line's screen size
 * and start time go through the same parsing functions as the script's.
 */
#include "AutomationScript.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "eng/Numbers.h"

namespace automation {

namespace {

// Longer waits are a typo; even this one is hours of frames.
constexpr double kMaxWait = 10'000'000;
// Bounds the absolute value, for wheel distances as well as for points.
constexpr double kMaxCoordinate = 1'000'000;
constexpr int kMaxSteps = 10'000;
constexpr int kMaxTouchId = 1'000;

// The line feed is left out because the readers split on it. The carriage return is in, so trim()
// takes it off lines that end in CR LF.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Returns a view into the same characters, which must outlive it; a text of blanks alone becomes
// empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The next word of `rest`, which is left after it.
std::string_view nextWord(std::string_view& rest) {
    // With "540 620" this returns "540" and leaves "620". What is left has no blanks at its ends,
    // so more() and end() need only test for empty. An empty `rest` gives an empty word, which the
    // callers report as missing.
    rest = trim(rest);
    std::size_t end = 0;
    while (end < rest.size() && !isSpace(rest[end])) ++end;
    std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    rest = trim(rest);
    return word;
}

// A word of a bad line as the message shows it: its start only, so that a
// huge line is never echoed whole.
std::string shown(std::string_view word) {
    constexpr std::size_t kShown = 40;
    if (word.size() <= kShown) return "\"" + std::string(word) + "\"";
    return "\"" + std::string(word.substr(0, kShown)) + "...\"";
}

// Takes the whole text or fails: "1.5x" stops before its end, and infinity or NaN are not finite.
// One leading plus is dropped if a digit or a point follows.
bool parseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    if (text.front() == '+') {
        text.remove_prefix(1);
        // "+-1" or "+" alone are no numbers.
        if (text.empty() ||
            !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
            return false;
    }
    const char* end = text.data() + text.size();
    auto [p, ec] = eng::fromChars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// std::from_chars knows no plus sign, so "+5" is refused here though parseDouble takes it. A
// number too large for an int gives an error and does not wrap.
bool parseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// An empty key would pass; setting() refuses it before asking. The cast matters because isalnum is
// undefined for negative char values.
bool plainKey(std::string_view key) {
    if (key.size() > 64) return false;
    for (char ch : key)
        if (!(std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '.' || ch == '-'))
            return false;
    return true;
}

// The parser keeps these ahead of all other commands, and startsFromASave() relies on that order.
bool isStartUp(Op op) {
    return op == Op::Now || op == Op::Screen || op == Op::Setting;
}

struct CommandInfo {
    const char* name;
    Op op;
    const char* usage;  // arguments, for the message of a bad line
};

// The op found here picks the case in readArguments and later in Runner::execute, so a new command
// needs an entry in all three.
const CommandInfo kCommands[] = {
    {"now", Op::Now, "now SECONDS"},
    {"screen", Op::Screen, "screen WxH"},
    {"setting", Op::Setting, "setting KEY bool|int|double VALUE"},
    {"wait", Op::Wait, "wait SECONDS"},
    {"tap", Op::Tap, "tap X Y"},
    {"drag", Op::Drag, "drag X1 Y1 X2 Y2 [STEPS]"},
    {"down", Op::Down, "down ID X Y"},
    {"move", Op::Move, "move ID X Y"},
    {"up", Op::Up, "up ID X Y"},
    {"cancel", Op::Cancel, "cancel ID X Y"},
    {"back", Op::Back, "back"},
    {"wheel", Op::Wheel, "wheel X Y DX DY"},
    {"resize", Op::Resize, "resize WxH"},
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
    // Readers take their words off the front of rest_, so they must be called in the order of the
    // arguments. `why` belongs to the caller and must outlive the reader.
    LineReader(std::string_view rest, std::string& why) : rest_(rest), why_(why) {}

    bool coordinate(const char* what, float& out) {
        std::string_view w = nextWord(rest_);
        // Range-checked as a double and only then narrowed to float; `out` is untouched on
        // failure.
        double v = 0;
        if (w.empty()) return fail(std::string("missing ") + what);
        if (!parseDouble(w, v) || std::fabs(v) > kMaxCoordinate)
            return fail(std::string(what) + " is not a coordinate: " + shown(w));
        out = static_cast<float>(v);
        return true;
    }
    bool seconds(double& out) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail("missing SECONDS");
        // `out` may already be overwritten when this fails, which does no harm because
        // Parser::line then drops the whole command.
        if (!parseDouble(w, out) || out < 0 || out > kMaxWait)
            return fail("SECONDS must be a number from 0 to 10000000, not " + shown(w));
        return true;
    }
    bool integer(const char* what, int lo, int hi, int& out) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail(std::string("missing ") + what);
        // Both bounds are allowed values. They are tested only after the parse succeeded, so a
        // stale `out` is not judged.
        if (!parseInt(w, out) || out < lo || out > hi)
            return fail(std::string(what) + " must be a whole number from " + std::to_string(lo) +
                        " to " + std::to_string(hi) + ", not " + shown(w));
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
                                  : "expected ok or fail, not " + shown(w));
        return true;
    }
    // The rest of the line as one value (a file name may hold spaces).
    bool restOfLine(const char* what, std::string& out) {
        if (rest_.empty()) return fail(std::string("missing ") + what);
        // nextWord() has already trimmed rest_, so the value keeps its inner blanks but has none
        // at its ends. Emptying rest_ marks the line as used up.
        out = std::string(rest_);
        rest_ = {};
        return true;
    }
    bool colour(unsigned& out) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail("missing RRGGBB");
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out, 16);
        // The length test is needed beside the parse: "FFF" is valid hex but too short. "0xFF00"
        // has six characters, yet the parse stops at the x and it is refused.
        if (w.size() != 6 || ec != std::errc() || p != w.data() + w.size())
            return fail("RRGGBB must be six hex digits, not " + shown(w));
        return true;
    }
    bool size(int& w, int& h) {
        std::string_view word = nextWord(rest_);
        if (word.empty()) return fail("missing WxH");
        if (!parseScreenSize(word, w, h))
            return fail("WxH must be pixels such as 1080x1920, not " + shown(word));
        return true;
    }
    bool startSeconds(double& out) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail("missing SECONDS");
        if (!parseSeconds(w, out))
            return fail("SECONDS since 1970-01-01, up to the year 9999, not " + shown(w));
        return true;
    }
    bool setting(Command& c) {
        // Declarators are initialised from left to right, so key, type and value come off the line
        // in that order.
        std::string_view key = nextWord(rest_), type = nextWord(rest_), value = nextWord(rest_);
        if (key.empty() || type.empty() || value.empty()) return fail("missing KEY, type or VALUE");
        if (!plainKey(key)) return fail("KEY must be letters, digits and _ . -, not " + shown(key));
        c.key = std::string(key);
        // The text is kept beside the parsed number; writeSave() works from the type and the
        // number.
        c.value = std::string(value);
        if (type == "bool") {
            c.type = Command::Type::Bool;
            if (value != "true" && value != "false")
                return fail("a bool is true or false, not " + shown(value));
            c.number = value == "true" ? 1 : 0;
        } else if (type == "int") {
            c.type = Command::Type::Int;
            int v = 0;
            if (!parseInt(value, v)) return fail("not a whole number: " + shown(value));
            c.number = v;
        } else if (type == "double") {
            c.type = Command::Type::Double;
            if (!parseDouble(value, c.number)) return fail("not a number: " + shown(value));
        } else {
            return fail("the type is bool, int or double, not " + shown(type));
        }
        return true;
    }
    bool word(std::string& out, const char* what) {
        std::string_view w = nextWord(rest_);
        if (w.empty()) return fail(std::string("missing ") + what);
        out = std::string(w);
        return true;
    }
    // The reason from outputPathProblem() completes the sentence "FILE ... is". fail() returns
    // false, so only an empty reason gives true.
    bool outputPath(const std::string& path) {
        std::string why = outputPathProblem(path);
        return why.empty() || fail("FILE " + shown(path) + " is " + why);
    }
    bool more() const { return !rest_.empty(); }
    // Makes a stray word an error: "tap 540 620 7" ends with `unexpected "7"`.
    bool end() {
        if (rest_.empty()) return true;
        return fail("unexpected " + shown(rest_));
    }
    // Returns false so that a check can report and leave in one expression.
    bool fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

private:
    std::string_view rest_;
    std::string& why_;
};

bool readArguments(Command& c, std::string_view rest, std::string& why) {
    LineReader r(rest, why);
    // The && chains read from left to right and stop at the first failure, so `why` holds the
    // reason of the first bad argument.
    switch (c.op) {
        case Op::Now:
            return r.startSeconds(c.seconds) && r.end();
        case Op::Screen:
        case Op::Resize:
            return r.size(c.width, c.height) && r.end();
        case Op::Setting:
            return r.setting(c) && r.end();
        case Op::Wheel:
            return r.coordinate("X", c.x) && r.coordinate("Y", c.y) && r.coordinate("DX", c.x2) &&
                   r.coordinate("DY", c.y2) && r.end();
        case Op::Wait:
            return r.seconds(c.seconds) && r.end();
        case Op::Tap:
            return r.coordinate("X", c.x) && r.coordinate("Y", c.y) && r.end();
        case Op::Drag:
            if (!r.coordinate("X1", c.x) || !r.coordinate("Y1", c.y) || !r.coordinate("X2", c.x2) ||
                !r.coordinate("Y2", c.y2))
                return false;
            // Without STEPS the command keeps the default it was made with; TOLERANCE below works
            // the same way.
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
            // restOfLine() uses the line up, so no end() follows it here, in dump or in a state
            // expect.
            return r.restOfLine("FILE", c.path) && r.outputPath(c.path);
        case Op::Dump:
            // "-" is tested first because it means standard output and is not checked as a file
            // name.
            return r.restOfLine("FILE or -", c.path) && (c.path == "-" || r.outputPath(c.path));
        case Op::Expect: {
            if (!r.word(c.key, "KEY")) return false;
            // Has arguments of its own and is not in stateKeys(), so it must be handled before the
            // key lookup.
            if (c.key == "pixel") {
                if (!r.coordinate("X", c.x) || !r.coordinate("Y", c.y) || !r.colour(c.rgb))
                    return false;
                if (r.more() && !r.integer("TOLERANCE", 0, 255, c.tolerance)) return false;
                return r.end();
            }
            const StateKey* key = findStateKey(c.key);
            if (!key) return r.fail("unknown state key " + shown(c.key));
            if (!r.restOfLine("VALUE", c.value)) return false;
            // Refuses a value that is not JSON before the game starts. A text key takes the rest
            // of the line as it is, without quotes.
            if (!key->text && !nlohmann::json::accept(c.value))
                return r.fail(c.key + " takes a number, true, false or JSON, not " +
                              shown(c.value));
            return true;
        }
    }
    // Reached only by an op that has no case above; it is refused and not run with unread
    // arguments.
    return r.fail("unhandled command");
}

// Takes a script one line at a time.
class Parser {
public:
    // False once the script is refused.
    bool line(std::string_view raw) {
        // Counts blank lines and comments too, so that messages give the line number an editor
        // shows.
        ++lineNo_;
        // A UTF-8 byte order mark would otherwise become part of the first command's name and make
        // it unknown.
        if (lineNo_ == 1 && raw.substr(0, 3) == "\xEF\xBB\xBF") raw.remove_prefix(3);
        std::string_view line = trim(raw);
        // A # starts a comment only as the first character of a line; after a command it is read
        // as an argument.
        if (line.empty() || line.front() == '#') return true;
        // Tested before adding, so exactly kMaxCommands are accepted. Blank lines and comments do
        // not count.
        if (script_.commands.size() == kMaxCommands)
            return refuse("more than " + std::to_string(kMaxCommands) + " commands");
        std::string_view rest = line;
        std::string_view name = nextWord(rest);
        const CommandInfo* info = nullptr;
        for (const CommandInfo& s : kCommands)
            if (name == s.name) info = &s;
        if (!info) return refuse("unknown command " + shown(name));
        Command c;
        c.op = info->op;
        c.line = lineNo_;
        std::string why;
        if (!readArguments(c, rest, why)) return refuse(why + " (usage: " + info->usage + ")");
        // playing_ still speaks of the earlier lines here and is updated below. Start-up lines in
        // a row are accepted, but a `now` after a `wait` is refused; once true, playing_ stays
        // true.
        if (isStartUp(c.op) && playing_)
            return refuse(std::string(info->name) +
                          " says how the game starts: it comes before the first other command");
        playing_ = playing_ || !isStartUp(c.op);
        script_.commands.push_back(std::move(c));
        return true;
    }
    // Such a line never reaches line(), so it is counted here to give the right number.
    // readError() does the same for a line that could not be read.
    bool tooLong() {
        ++lineNo_;
        return refuse("longer than " + std::to_string(kMaxLineLength) + " characters");
    }
    bool readError(const char* why) {
        ++lineNo_;
        return refuse(std::string("cannot be read: ") + why);
    }
    Script take() { return std::move(script_); }

private:
    bool refuse(const std::string& why) {
        // A script with an error holds no commands. The readers must stop after a refusal, because
        // a later good line would be added again.
        script_.commands.clear();
        script_.error = "line " + std::to_string(lineNo_) + ": " + why;
        return false;
    }

    Script script_;
    int lineNo_ = 0;
    bool playing_ = false;  // a command other than the start-up ones was read
};

}  // namespace

Script parseScript(std::string_view text) {
    Parser p;
    std::size_t pos = 0;
    // With <= the text after the last line break is a line too. For "a\nb", size 3, pos goes 0, 2,
    // 4 and the loop ends after two lines. A final line break gives one more empty line, which
    // line() passes over.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Either call returns false on refusal and ends the loop; tooLong() always does.
        if (line.size() > kMaxLineLength ? !p.tooLong() : !p.line(line)) break;
    }
    return p.take();
}

Script readScript(std::FILE* in) {
    Parser p;
    std::string line;
    line.reserve(256);
    for (;;) {
        // Kept as an int so that EOF differs from the byte 0xFF. The unlocked read takes no lock
        // on the stream, so no other thread may use it meanwhile.
        int c = getc_unlocked(in);
        if (c == EOF) {
            // EOF stands for the end and for an error alike. A failed read refuses the script, so
            // what came before it is not played as if it were whole.
            if (std::ferror(in)) {
                p.readError(std::strerror(errno));
                break;
            }
            p.line(line);  // the last line, even without its line break
            break;
        }
        if (c == '\n') {
            if (!p.line(line)) break;
            line.clear();
        } else if (line.size() == kMaxLineLength) {
            // Stops at the first character over the limit, so a huge line is not gathered in
            // memory. A line of exactly kMaxLineLength passes, since its line break is tested
            // first.
            p.tooLong();
            break;
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return p.take();
}

// The start-up commands come first, so the search can stop at the first other one.
bool Script::startsFromASave() const {
    for (const Command& c : commands) {
        if (c.op == Op::Setting) return true;
        if (!isStartUp(c.op)) return false;
    }
    return false;
}

// Lines count from 1, which leaves 0 free to mean none. A dump to "-" does not count.
int Script::firstFileOutput() const {
    for (const Command& c : commands)
        if (c.op == Op::Screenshot || (c.op == Op::Dump && c.path != "-")) return c.line;
    return 0;
}

// Judges the text alone and does not look at the disk. The result is the end of a sentence, empty
// when the path fits.
std::string outputPathProblem(std::string_view path) {
    if (path.empty()) return "empty";
    if (path.front() == '/') return "not a relative path inside the output folder";
    // C file functions end a name at a NUL byte, so what follows it would be lost.
    if (path.find('\0') != std::string_view::npos) return "not a file name";
    bool named = false;
    std::size_t start = 0;
    // Looks at the parts between slashes. "a/../b" is refused for its "..", while a name such as
    // "..b" is an ordinary part.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part == "..") return "not a relative path inside the output folder (it goes up)";
        // Empty parts and "." name nothing, so "./." passes through the loop but is refused below.
        named |= !part.empty() && part != ".";
        start = end + 1;
    }
    // "shots/" has a named part but ends as a folder. back() is valid because an empty path
    // returned above.
    if (!named || path.back() == '/') return "not a file name";
    return {};
}

// true marks a value that expect compares as plain text. The list must match the keys of the state
// JSON: a key found only here would read as null. It is built once and kept, so pointers from
// findStateKey() stay valid.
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

const StateKey* findStateKey(std::string_view name) {
    for (const StateKey& k : stateKeys())
        if (name == k.name) return &k;
    return nullptr;
}

// Splits at the first x: "1080x1920" gives 1080 and 1920, while "1x2x3" leaves "2x3", which
// parseInt refuses. On failure w or h may already be changed, as w is for "1080x".
bool parseScreenSize(std::string_view text, int& w, int& h) {
    std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    if (!parseInt(text.substr(0, x), w) || !parseInt(text.substr(x + 1), h)) return false;
    return w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

// Shared by the `now` command and --now, so both take the same range; fractions are allowed.
bool parseSeconds(std::string_view text, double& seconds) {
    return parseDouble(text, seconds) && seconds >= 0 && seconds <= kMaxSeconds;
}

// Parses again to decide, so it can also be called by itself; a size that fits gives an empty
// text.
std::string screenProblem(std::string_view text) {
    int w = 0, h = 0;
    if (parseScreenSize(text, w, h)) return {};
    return "--screen takes WxH in pixels, for example 1080x1920, not " + shown(text);
}

std::string nowProblem(std::string_view text) {
    double t = 0;
    if (parseSeconds(text, t)) return {};
    return "--now takes seconds since 1970-01-01, up to the year 9999, not " + shown(text);
}

}  // namespace automation

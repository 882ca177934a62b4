// The desktop program: the real game in a window, with the desktop host
// sandbox answering the host requests, or its headless automation mode.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Automation.h"
#include "AutomationScript.h"
#include "WindowGame.h"
#include "app/AppDelegate.h"
#include "eng/Desktop.h"
#include "eng/Engine.h"
#include "eng/Startup.h"

#ifndef BRAINVALE_ASSET_DIR
#define BRAINVALE_ASSET_DIR "assets"
#endif
#ifndef BRAINVALE_VERSION
#define BRAINVALE_VERSION "unknown"
#endif
#ifndef BRAINVALE_COMMIT
#define BRAINVALE_COMMIT "unknown"
#endif
#ifndef BRAINVALE_BUILD_KIND
#define BRAINVALE_BUILD_KIND "unknown"
#endif

namespace {

// What the command line asked for. parseArgs() fills it through the setters in kOptions, and
// main() acts on it only when parsing found no error.
struct Args {
    std::string assets = BRAINVALE_ASSET_DIR;
    std::string dataDir;  // empty: the user's data directory
    std::string record;
    bool headless = false;
    bool verbose = false;
    automation::Options automation;  // --screen, --now, --script, --output-dir
    bool help = false;
    bool version = false;
};

enum class Mode { Both, Window, Headless };

// One row per option: its value (none for a switch), the mode that takes
// it, where it goes and its help line.
struct Option {
    const char* name;
    // Null marks a switch; otherwise this is the placeholder shown in the help and in the message
    // about a missing value.
    const char* value;
    Mode mode;
    // A plain function pointer, so the table's lambdas cannot capture; switches get an empty
    // string, which they ignore.
    void (*set)(Args&, const std::string&);
    const char* help;
    // An empty result accepts the value; any other text ends the parsing and is printed as the
    // error. Rows that leave this out take any non-empty value.
    std::string (*problem)(std::string_view) = nullptr;  // why a value is refused
};

// Parsing, the option list of the help and the mode checks all read this table, so a new option
// needs a row here and a field to store it. The rows appear in the help in this order. The
// synopsis in shortUsage() is separate text that has to be kept in step by hand.
const Option kOptions[] = {
    {"--assets", "DIR", Mode::Both, [](Args& a, const std::string& v) { a.assets = v; },
     "asset root (default: the build's asset folder)"},
    {"--data-dir", "DIR", Mode::Both, [](Args& a, const std::string& v) { a.dataDir = v; },
     "where the saved game lives (default below)"},
    {"--record", "FILE", Mode::Window, [](Args& a, const std::string& v) { a.record = v; },
     "write the session as a headless script that plays it again"},
    {"--verbose", nullptr, Mode::Both, [](Args& a, const std::string&) { a.verbose = true; },
     "the game's debug lines too"},
    {"--headless", nullptr, Mode::Both, [](Args& a, const std::string&) { a.headless = true; },
     "no window: play a script of commands on a virtual clock"},
    {"--script", "FILE", Mode::Headless,
     [](Args& a, const std::string& v) { a.automation.script = v; },
     "headless commands, one a line (default -: stdin)"},
    {"--output-dir", "DIR", Mode::Headless,
     [](Args& a, const std::string& v) { a.automation.outputDir = v; },
     "the folder the script's screenshots and dumps go to"},
    {"--screen", "WxH", Mode::Headless,
     [](Args& a, const std::string& v) { a.automation.screen = v; },
     "headless frame size in pixels (default 1080x1920)", automation::screenProblem},
    {"--now", "SECONDS", Mode::Headless,
     [](Args& a, const std::string& v) { a.automation.now = v; },
     "headless wall clock at start (default 1767225600)", automation::nowProblem},
    {"--help", nullptr, Mode::Both, [](Args& a, const std::string&) { a.help = true; },
     "this text"},
    {"--version", nullptr, Mode::Both, [](Args& a, const std::string&) { a.version = true; },
     "the program's version"},
};

// The program as it was started (build/brainvale, say), for the commands
// the messages suggest.
const char* gProgram = "brainvale";

void shortUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: %s [--assets DIR] [--data-dir DIR] [--record FILE] [--verbose]\n"
                 "       %s --headless [--script FILE|-] [--output-dir DIR] [--screen WxH] "
                 "[--now SECONDS] ...\n"
                 "       %s --help | --version\n",
                 gProgram, gProgram, gProgram);
}

void usage(std::FILE* out) {
    shortUsage(out);
    std::fprintf(out, "\nOptions (--option VALUE or --option=VALUE):\n");
    for (const Option& o : kOptions) {
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        std::fprintf(out, "  %-18s %s%s\n", left.c_str(), o.help,
                     o.mode == Mode::Headless ? " (headless)" : "");
    }
    std::fprintf(out,
                 "\n"
                 "The window opens at 90 %% of the height of its screen and can be resized; the\n"
                 "1080 x 1920 canvas is fitted to it. Its size, place and fullscreen are kept\n"
                 "for the next start.\n"
                 "  mouse, touch          your finger: click and drag\n"
                 "  mouse wheel           scrolls the level grid\n"
                 "  F11, Alt+Enter        fullscreen on and off\n"
                 "  Ctrl+Q                quits (the game is saved)\n"
                 "  Escape, Backspace     the phone's back key:\n"
                 "    home screen           nothing (an open settings panel stays open)\n"
                 "    a level               opens the pause menu, or closes the open menu or\n"
                 "                          dialog; nothing once the level is won\n"
                 "    level 13              leaves for the home screen\n"
                 "    levels 22, 29, 30     also puts the note paper away\n"
                 "    level complete        home, as the home button\n"
                 "    shop                  closes the shop, as its close button\n"
                 "    rate dialog           nothing\n"
                 "\n"
                 "The saved game is kept in %s\n"
                 "($XDG_DATA_HOME/brainvale, or ~/.local/share/brainvale; --data-dir DIR keeps it "
                 "elsewhere).\n"
                 "\n"
                 "--headless reads its commands from --script FILE or standard input, e.g.\n"
                 "  printf 'wait 1\\ntap 540 620\\nwait 1\\ndump -\\n' | %s --headless\n",
                 eng::userDataDir(AppDelegate::config().dataFolderName).c_str(), gProgram);
}

// Empty when the arguments are fine, else the one line that says why not.
std::string parseArgs(int argc, char** argv, Args& a) {
    std::string headlessOnly, windowOnly;
    for (int i = 1; i < argc; ++i) {
        std::string arg = !std::strcmp(argv[i], "-h") ? "--help" : argv[i];
        std::string value;
        bool inline_ = false;
        // Only the first = splits, and only in an argument that starts with --: "--data-dir=/a=b"
        // gives the value "/a=b".
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            inline_ = true;
        }
        const Option* opt = nullptr;
        for (const Option& o : kOptions)
            if (arg == o.name) opt = &o;
        // A bad argument wins over --help and --version, since main() looks at those only after
        // the whole line has parsed.
        if (!opt) return "unknown option " + arg;
        if (opt->value) {
            if (!inline_) {
                if (i + 1 >= argc) return arg + " needs a value (" + opt->value + ")";
                // The next argument is taken as it stands, even with a leading dash, which lets
                // "--script -" name standard input.
                value = argv[++i];
            }
            // An empty value would quietly mean the default.
            if (value.empty()) return arg + " needs a " + opt->value + ", not \"\"";
            if (opt->problem) {
                if (std::string why = opt->problem(value); !why.empty()) return why;
            }
        } else if (inline_) {
            // Without this, "--verbose=0" would turn the option on.
            return arg + " takes no value";
        }
        // Only the first option of each kind is remembered, for the message. The check waits until
        // after the loop because --headless may come later: "--script a.txt --headless" is
        // accepted.
        if (opt->mode == Mode::Headless && headlessOnly.empty()) headlessOnly = opt->name;
        if (opt->mode == Mode::Window && windowOnly.empty()) windowOnly = opt->name;
        opt->set(a, value);
    }
    // These two skip the mode checks, so "--help --script a.txt" still prints the help.
    if (a.help || a.version) return {};
    if (!a.headless && !headlessOnly.empty()) return headlessOnly + " needs --headless";
    if (a.headless && !windowOnly.empty()) return windowOnly + " needs the window, not --headless";
    return {};
}

// A standard stream the program was started without is opened on
// /dev/null before anything else is opened: otherwise the first file
// opened (the data folder's lock) would take its number, and the output
// meant for it would go into that file.
void openMissingStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) != fd) std::_Exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    openMissingStandardStreams();
    if (argc > 0 && argv[0] && argv[0][0]) gProgram = argv[0];
    Args args;
    std::string error = parseArgs(argc, argv, args);
    if (!error.empty()) {
        std::fprintf(stderr, "brainvale: %s\n", error.c_str());
        shortUsage(stderr);
        return 2;
    }
    if (args.help) {
        usage(stdout);
        return 0;
    }
    if (args.version) {
        std::printf("brainvale %s (commit %s, %s build)\n", BRAINVALE_VERSION, BRAINVALE_COMMIT,
                    BRAINVALE_BUILD_KIND);
        return 0;
    }
    eng::setVerbose(args.verbose);
    if (args.headless) {
        args.automation.assets = args.assets;
        args.automation.dataDir = args.dataDir;
        return automation::run(args.automation);
    }
    return playInWindow({args.assets, args.dataDir, args.record, gProgram});
}

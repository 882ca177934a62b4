// The desktop program: the real game in a window, with the desktop host
// sandbox answering the host requests.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "Automation.h"
#include "AutomationScript.h"
#include "DesktopHost.h"
#include "Sanitizers.h"
#include "app/AppDelegate.h"
#include "eng/Desktop.h"
#include "eng/Engine.h"

#ifndef BRAINVALE_ASSET_DIR
#define BRAINVALE_ASSET_DIR "assets"
#endif

namespace {

struct Args {
    std::string assets = BRAINVALE_ASSET_DIR;
    std::string dataDir;  // empty: the user's data directory
    bool headless = false;
    bool verbose = false;
    automation::Options automation;  // --screen, --now, --script, --output-dir
    bool help = false;
};

// One row per option: its value (none for a switch), whether only the
// headless mode takes it, where it goes and its help line.
struct Option {
    const char* name;
    const char* value;
    bool headlessOnly;
    void (*set)(Args&, const std::string&);
    const char* help;
    std::string (*problem)(std::string_view) = nullptr;  // why a value is refused
};

const Option kOptions[] = {
    {"--assets", "DIR", false, [](Args& a, const std::string& v) { a.assets = v; },
     "asset root (default: the build's asset folder)"},
    {"--data-dir", "DIR", false, [](Args& a, const std::string& v) { a.dataDir = v; },
     "where the saved game lives (default: the user's data dir)"},
    {"--verbose", nullptr, false, [](Args& a, const std::string&) { a.verbose = true; },
     "the game's debug lines too"},
    {"--headless", nullptr, false, [](Args& a, const std::string&) { a.headless = true; },
     "no window: run a script of commands on a virtual clock"},
    {"--script", "FILE", true, [](Args& a, const std::string& v) { a.automation.script = v; },
     "headless commands, one a line (default -: stdin)"},
    {"--output-dir", "DIR", true, [](Args& a, const std::string& v) { a.automation.outputDir = v; },
     "the folder the script's screenshots and dumps go to"},
    {"--screen", "WxH", true, [](Args& a, const std::string& v) { a.automation.screen = v; },
     "headless frame size in pixels (default 1080x1920)", automation::screenProblem},
    {"--now", "SECONDS", true, [](Args& a, const std::string& v) { a.automation.now = v; },
     "headless wall clock at start (default 1767225600)", automation::nowProblem},
    {"--help", nullptr, false, [](Args& a, const std::string&) { a.help = true; }, "this text"},
};

void shortUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: brainvale [--assets DIR] [--data-dir DIR] [--verbose]\n"
                 "       brainvale --headless [--script FILE|-] [--output-dir DIR] [--screen WxH] "
                 "[--now SECONDS] ...\n"
                 "       brainvale --help\n");
}

void usage(std::FILE* out) {
    shortUsage(out);
    for (const Option& o : kOptions) {
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        std::fprintf(out, "  %-18s %s%s\n", left.c_str(), o.help,
                     o.headlessOnly ? " (headless)" : "");
    }
}

// Empty when the arguments are fine, else the one line that says why not.
std::string parseArgs(int argc, char** argv, Args& a) {
    std::string headlessOnly;
    for (int i = 1; i < argc; ++i) {
        const char* arg = !std::strcmp(argv[i], "-h") ? "--help" : argv[i];
        const Option* opt = nullptr;
        for (const Option& o : kOptions)
            if (!std::strcmp(arg, o.name)) opt = &o;
        if (!opt) return std::string("unknown option ") + arg;
        std::string value;
        if (opt->value) {
            if (i + 1 >= argc) return std::string(arg) + " needs a value (" + opt->value + ")";
            value = argv[++i];
            // An empty value would quietly mean the default.
            if (value.empty()) return std::string(arg) + " needs a " + opt->value + ", not \"\"";
            if (opt->problem) {
                if (std::string why = opt->problem(value); !why.empty()) return why;
            }
        }
        if (opt->headlessOnly && headlessOnly.empty()) headlessOnly = opt->name;
        opt->set(a, value);
    }
    if (!a.headless && !headlessOnly.empty()) return headlessOnly + " needs --headless";
    return {};
}

int refuse(const std::string& why) {
    std::fprintf(stderr, "brainvale: %s\n", why.c_str());
    return 2;
}

int runWindow(const Args& args) {
    // Checked before a window opens: a second copy on one folder would undo
    // the first one's saves, and a game without its font has no text.
    const eng::AppConfig config = AppDelegate::config();
    const std::string dataDir =
        args.dataDir.empty() ? eng::userDataDir(config.dataFolderName) : args.dataDir;
    if (std::string why = automation::claimDataFolder(dataDir); !why.empty()) return refuse(why);
    if (std::string why = automation::fontProblem(args.assets); !why.empty()) return refuse(why);

    DesktopHost host;
    TradeHelper::setBridge(&host);
    AppDelegate app;

    eng::DesktopOptions opts;
    opts.config = config;
    opts.assetRoot = args.assets;
    opts.dataDir = dataDir;
    opts.perFrame = [&host] {
        sanitizers::keepDriversLoaded();  // the GL driver is loaded by the first frame
        host.deliverDue();
    };
    opts.onResize = [](eng::Size) { AppDelegate::refit(); };
    int status = eng::runDesktop(app, opts);
    TradeHelper::setBridge(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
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
    eng::setVerbose(args.verbose);
    if (args.headless) {
        args.automation.assets = args.assets;
        args.automation.dataDir = args.dataDir;
        return automation::run(args.automation);
    }
    return runWindow(args);
}

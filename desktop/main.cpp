// The desktop program: the real game in a window, with the desktop host
// sandbox answering the host requests.
#include <cstdio>
#include <cstring>
#include <string>

#include "Automation.h"
#include "DesktopHost.h"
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
    automation::Options automation;  // --screen, --now, --script
    bool help = false;
    std::string error;
};

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: brainvale [--assets DIR] [--data-dir DIR]\n"
                 "       brainvale --headless [--data-dir DIR] [--screen WxH] [--now SECONDS]\n"
                 "                 [--assets DIR] [--script FILE|-]\n"
                 "  --assets DIR    asset root (default: the build's asset folder)\n"
                 "  --data-dir DIR  where the saved game lives (default: the user's data dir)\n"
                 "  --headless      no window: run a script of commands on a virtual clock\n"
                 "  --screen WxH    headless frame size in pixels (default 1080x1920)\n"
                 "  --now SECONDS   headless wall clock at start (default 1767225600)\n"
                 "  --script FILE   headless commands, one a line (default -: stdin)\n");
}

Args parseArgs(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                a.error = std::string(arg) + " needs a value";
                return;
            }
            into = argv[++i];
        };
        if (!std::strcmp(arg, "--assets"))
            value(a.assets);
        else if (!std::strcmp(arg, "--data-dir"))
            value(a.dataDir);
        else if (!std::strcmp(arg, "--headless"))
            a.headless = true;
        else if (!std::strcmp(arg, "--screen"))
            value(a.automation.screen);
        else if (!std::strcmp(arg, "--now"))
            value(a.automation.now);
        else if (!std::strcmp(arg, "--script"))
            value(a.automation.script);
        else if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"))
            a.help = true;
        else
            a.error = std::string("unknown option ") + arg;
        if (!a.error.empty()) break;
    }
    bool headlessOnly =
        !a.automation.screen.empty() || !a.automation.now.empty() || !a.automation.script.empty();
    if (a.error.empty() && !a.headless && headlessOnly)
        a.error = "--screen, --now and --script need --headless";
    return a;
}

int runWindow(const Args& args) {
    DesktopHost host;
    TradeHelper::setBridge(&host);
    AppDelegate app;

    eng::DesktopOptions opts;
    opts.assetRoot = args.assets;
    opts.dataDir = args.dataDir.empty() ? eng::userDataDir("brainvale") : args.dataDir;
    opts.perFrame = [&host] { host.deliverDue(); };
    opts.onResize = [](eng::Size) { AppDelegate::refit(); };
    int status = eng::runDesktop(app, opts);
    TradeHelper::setBridge(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Args args = parseArgs(argc, argv);
    if (!args.error.empty()) {
        std::fprintf(stderr, "brainvale: %s\n", args.error.c_str());
        usage(stderr);
        return 2;
    }
    if (args.help) {
        usage(stdout);
        return 0;
    }
    if (args.headless) {
        args.automation.assets = args.assets;
        args.automation.dataDir = args.dataDir;
        return automation::run(args.automation);
    }
    return runWindow(args);
}

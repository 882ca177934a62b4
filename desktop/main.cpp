// The desktop program: the real game in a window, with the desktop host
// sandbox answering the host requests.
#include <cstdio>
#include <cstring>
#include <string>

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
    bool help = false;
    std::string error;
};

void usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: brainvale [--assets DIR] [--data-dir DIR]\n"
                 "  --assets DIR    asset root (default: the build's asset folder)\n"
                 "  --data-dir DIR  where the saved game lives (default: the user's data dir)\n");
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
        else if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h"))
            a.help = true;
        else
            a.error = std::string("unknown option ") + arg;
        if (!a.error.empty()) break;
    }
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
    return runWindow(args);
}

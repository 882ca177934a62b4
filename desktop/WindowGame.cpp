#include "WindowGame.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Automation.h"
#include "DesktopHost.h"
#include "Outputs.h"
#include "Sanitizers.h"
#include "ScriptRecorder.h"
#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "eng/Desktop.h"
#include "eng/Engine.h"
#include "eng/ScreenNotes.h"
#include "eng/Startup.h"

namespace {

int refuse(const std::string& why) {
    std::fprintf(stderr, "brainvale: %s\n", why.c_str());
    return 2;
}

void noDisplay(const std::string& program, const std::string& why) {
    std::fprintf(stderr,
                 "brainvale: no display: %s, so no window can open.\n"
                 "brainvale: the headless mode plays without one, reading commands from a "
                 "script (--headless --script FILE) or from standard input, e.g.\n"
                 "  printf 'wait 1\\ntap 540 620\\nwait 1\\ndump -\\n' | %s --headless\n",
                 why.c_str(), program.c_str());
}

}  // namespace

int playInWindow(const WindowGameOptions& args, const WindowHooks& hooks) {
    // Checked before anything starts: the recording must keep out of the
    // game's data folders (written over the save it would lose both), and a
    // game without its pictures and font is no game. The data folder is
    // taken once a display is known to be there (beforeWindow below): a
    // start that opens no window leaves no trace.
    const eng::AppConfig config = AppDelegate::config();
    const std::string dataDir =
        args.dataDir.empty() ? eng::userDataDir(config.dataFolderName) : args.dataDir;
    // The recording written over the save would lose both.
    if (!args.record.empty()) {
        if (std::string why =
                automation::dataFolderProblem("--record \"" + args.record + "\"", args.record,
                                              automation::gameDataFolders(dataDir));
            !why.empty())
            return refuse(why);
    }
    if (std::string why = eng::assetsProblem(config, args.assets); !why.empty()) return refuse(why);
    std::optional<ScriptRecorder> recorder;
    if (!args.record.empty()) recorder.emplace();

    eng::ScreenNotes notes;
    DesktopHost host;
    host.setNotes(&notes);
    // What the player must know of the saved game (progress that cannot be
    // saved, a damaged save set aside) is said on the screen too; what the
    // start-up says waits for the first frame, so that it shows for as long.
    std::vector<std::string> beforeFirstFrame;
    bool framed = false;
    eng::Settings::getInstance()->setNoticeSink([&](const std::string& text) {
        if (framed)
            notes.post(text, eng::Director::getInstance()->now());
        else
            beforeFirstFrame.push_back(text);
    });
    if (recorder) host.onAnswer = [&recorder](bool purchase) { recorder->answered(purchase); };
    TradeHelper::setBridge(&host);
    AppDelegate app;

    eng::DesktopOptions opts;
    opts.config = config;
    opts.assetRoot = args.assets;
    opts.dataDir = dataDir;
    opts.iconPath = "header/bh_hint.png";
    opts.noteFont = ControlData::kFont;
    opts.notes = &notes;
    opts.recorder = recorder ? &*recorder : nullptr;
    opts.allowOffscreenVideo = hooks.allowOffscreenVideo;
    const std::string program = args.program.empty() ? "brainvale" : args.program;
    opts.onNoDisplay = [&program](const std::string& why) { noDisplay(program, why); };
    // A second copy on one folder would undo the first one's saves.
    opts.beforeWindow = [&] {
        if (std::string why = eng::claimDataFolder(config, dataDir); !why.empty())
            return refuse(why);
        std::string why;
        if (recorder && !recorder->open(args.record, why)) return refuse(why);
        return 0;
    };
    opts.perFrame = [&] {
        sanitizers::keepDriversLoaded();  // the GL driver is loaded by the first frame
        if (!framed) {
            framed = true;
            for (std::string& text : beforeFirstFrame)
                notes.post(std::move(text), eng::Director::getInstance()->now());
        }
        host.deliverDue();
        if (hooks.perFrame) hooks.perFrame();
        if (hooks.perFrameNotes) hooks.perFrameNotes(notes);
    };
    opts.perFrameDue = [&host, &hooks] {
        // A hook of the tests' counts frames: it gets every one.
        return hooks.perFrame || hooks.perFrameNotes ? 0.0 : host.nextDue();
    };
    opts.onResize = [](eng::Size) { AppDelegate::refit(); };
    if (hooks.atQuit) opts.onQuit = [&] { hooks.atQuit(host, recorder ? &*recorder : nullptr); };
    int status = eng::runDesktop(app, opts);
    eng::Settings::getInstance()->setNoticeSink({});
    if (recorder) recorder->finish();
    TradeHelper::setBridge(nullptr);
    return status;
}

// The start-up and the application events, written once for every backend.
// A backend makes one Runtime for a run of the application:
//
//   Runtime rt(config, platform, framePx, assetRoot);  // scenes can be built
//   rt.launch(app);            // data folder and settings file, then launch
//   ... each frame: input to the director's event dispatcher (world units,
//       View::screenToWorld), then Director::mainLoop(dt, renderer) ...
//   rt.enterBackground(); rt.enterForeground();
//
// and when it goes, every scene, node and texture goes with it.
#pragma once

#include <string>

#include "eng/Application.h"
#include "eng/Types.h"

namespace eng {

class Platform;

class Runtime {
public:
    enum class Launch {
        Launched,
        DataFolderRefused,  // another process holds it, or it is no folder; the log says why
        NotLaunched,        // the application's launch step returned false
    };

    // Installs the platform, the view (made with the config's name and design
    // size unless the director has one; the frame size in pixels is ours)
    // and the asset root (when not empty).
    Runtime(const AppConfig& config, Platform& platform, Size framePx, std::string assetRoot);
    // Releases every scene, node and texture and lets go of the platform.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Opens the settings file in the platform's data folder (created if
    // missing, refused when another process holds it), sets the config's
    // frame interval, then raises the launch events of `app`.
    Launch launch(Application& app);
    // Touches in progress are cancelled before the application hears it.
    void enterBackground();
    void enterForeground();

    const AppConfig& config() const { return config_; }
    // The settings file of `config` in `dataDir`.
    static std::string settingsPath(const AppConfig& config, const std::string& dataDir);

private:
    void install();

    AppConfig config_;
    Platform& platform_;
    Size frame_;
    std::string assetRoot_;
    Application* app_ = nullptr;
};

}  // namespace eng

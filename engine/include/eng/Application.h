// The application a backend runs: its delegate, and what it tells the
// engine about itself before it launches.
#pragma once

#include <string>
#include <vector>

#include "eng/Types.h"

namespace eng {

// The application's delegate; the backend raises its four events.
class Application {
public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// The application's names and defaults, handed to the backend that starts
// it. The engine itself names no application.
struct AppConfig {
    std::string name;                           // the view's name (and the window's title)
    std::string dataFolderName;                 // the saved game's folder in the user's data folder
    std::string settingsFile = "settings.dat";  // in the data folder
    std::string settingsHeader;                 // the settings file's first line
    Size designSize;                            // the canvas until the application fits its own
    double frameInterval = 0.0;  // seconds per frame until the application sets its own
    // What the start looks for in the asset folder (eng::assetsProblem):
    // the first screen's files, and the font its text is drawn in.
    std::vector<std::string> firstAssets;
    std::string font;
};

// --- requests that no backend acts on -----------------------------------
// An application asks at launch for a drawing surface (from
// initGLContextAttrs) and for the scale of its images, as it would on any
// platform. Every backend draws through a renderer of its own at one image
// pixel per design unit, so both requests end here and change nothing.
struct GLContextAttrs {
    int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0, multisampling = 0;
};
void setGLContextAttrs(const GLContextAttrs& attrs);
void setContentScaleFactor(float imagePixelsPerDesignUnit);

}  // namespace eng

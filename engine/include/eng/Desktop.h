// The desktop backend: a real SDL2 window, mouse and multi-touch as touches,
// Escape / Backspace / the Android back key as the back key, SDL_mixer
// audio, 40 frames per second by the director's animation interval.
#pragma once

#include <functional>
#include <string>

#include "eng/Director.h"

namespace eng {

struct DesktopOptions {
    std::string title = "Brainvale";
    int width = 540;  // window size in pixels; portrait
    int height = 960;
    std::string assetRoot;
    std::string dataDir;  // empty: the user's data directory (XDG)
    // Runs on the main thread once per frame before the director's frame
    // (hosts use it to deliver their queued answers).
    std::function<void()> perFrame;
    // Runs after the window was resized and the view got the new frame
    // size (pixels), so the game can choose its fit again. Without it the
    // current fit is kept and recomputed for the new size.
    std::function<void(Size)> onResize;
};

// Opens the window and runs `app` until the window is closed. Minimising or
// losing focus raises the background event, restoring or regaining it the
// foreground event; resizing changes the frame size and refits the design
// resolution. Returns the exit status: 1 (after one line on stderr that
// names the headless mode) when no display can be opened, 2 when the data
// folder cannot be locked (the log says why).
int runDesktop(Application& app, const DesktopOptions& opts);

// $XDG_DATA_HOME/<app> or ~/.local/share/<app>, created if missing.
std::string userDataDir(const std::string& appName);

// Why the TrueType font at `fullPath` cannot draw text (missing, cut short,
// a table that fails its checksum, no Latin letters or digits), or empty
// when it can. Both the window and the headless mode draw with it.
std::string fontProblem(const std::string& fullPath);

}  // namespace eng

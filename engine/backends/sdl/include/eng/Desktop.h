// The desktop backend: a real SDL2 window, mouse and multi-touch as touches,
// Escape / Backspace / the Android back key as the back key, SDL_mixer
// audio, frames at the director's animation interval.
#pragma once

#include <functional>
#include <string>

#include "eng/Application.h"
#include "eng/Types.h"

namespace eng {

struct DesktopOptions {
    AppConfig config;  // the window's title is the config's name
    int width = 0;     // window size in pixels; 0 x 0: half the design size
    int height = 0;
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

// $XDG_DATA_HOME/<folder> or ~/.local/share/<folder> (the settings store
// makes it when it first locks it).
std::string userDataDir(const std::string& folderName);

// Why the TrueType font at `fullPath` cannot draw text (missing, cut short,
// a table that fails its checksum, no Latin letters or digits), or empty
// when it can. Both the window and the headless mode draw with it.
std::string fontProblem(const std::string& fullPath);

}  // namespace eng

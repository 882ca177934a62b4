// The web backend: the application in a browser tab, drawn in the page's
// canvas (#canvas) with WebGL through the SDL backend's renderer, images,
// text and audio. The browser drives the frames: one per animation frame,
// at most one per director interval, never a blocking loop.
//
// The canvas fills the tab; a resize or a rotation changes the frame size
// and lets the application fit again. The mouse and fingers are touches (a
// finger counts once, not again as the mouse the browser makes of it);
// Escape, Backspace and the browser's back button are the back key. A
// hidden tab is the background: the application hears it (and flushes its
// settings), the frames stop until the tab is shown again.
//
// The saved game lives in the browser's IndexedDB: web.js (linked with
// --pre-js) mounts the data folder and reads it before main runs, and every
// flush of the settings store is written back.
//
// The assets come in packs that the page's loader (loader.js, written into
// the page by site.js with the table of packs) fetches: the "start" ones
// before main, the others after the first frame. eng::Assets::ready tells
// which are here; music whose file has not come yet starts when it comes.
// The first frame tells the page, which takes its loading screen away. On a
// scene that has no use for the back key (Scene::setBackLeavesApp), the
// browser's back button leaves the page; a hidden tab's sound is paused.
#pragma once

#include <functional>
#include <string>

#include "eng/Application.h"
#include "eng/Types.h"

namespace eng {

class ScreenNotes;

struct WebOptions {
    AppConfig config;
    std::string assetRoot = "/assets";  // where the loader writes the packs
    // Runs once per frame before the director's frame (hosts use it to
    // deliver their queued answers).
    std::function<void()> perFrame;
    // The clock time (the director's now()) at which perFrame next has
    // work, +infinity for none: the loop sleeps no longer than that.
    std::function<double()> perFrameDue;
    // Runs after the canvas changed size and the view got the new frame
    // size (pixels), so the application can choose its fit again. Without it
    // the current fit is kept and recomputed for the new size.
    std::function<void(Size)> onResize;
    // Runs once, on the frame after the browser first refused to keep the
    // saved game (no storage in this browser or mode, a full quota, a
    // failed write), with the reason. The game plays on; later flushes
    // are still tried.
    std::function<void(const std::string& why)> onSaveRefused;
    // Notes said over the scene, as the desktop window shows them (not
    // owned; null for none), in small text of the font at `noteFont` (a
    // path under the asset root).
    ScreenNotes* notes = nullptr;
    std::string noteFont;
};

// The folder the saved game lives in: the config's data folder in the
// folder that web.js keeps in IndexedDB.
std::string webDataDir(const AppConfig& config);

// Opens the canvas and launches `app`; from then on the browser runs the
// frames and main may return. Returns 0 when the application runs, 1 (one
// log line says why) when there is no canvas or no renderer, 2 when the
// data folder was refused, 3 when the application did not launch.
int runWeb(Application& app, WebOptions opts);

}  // namespace eng

// The desktop backend: a real SDL2 window, mouse and multi-touch as touches,
// Escape / Backspace / the Android back key as the back key, the mouse wheel
// to scroll views, F11 or Alt+Enter for fullscreen, Ctrl+Q to quit, SDL_mixer
// audio, frames at the director's animation interval (the ticks with nothing
// due slept through: a still screen wakes for its schedules and input only).
#pragma once

#include <functional>
#include <string>

#include "eng/Application.h"
#include "eng/Input.h"
#include "eng/Types.h"

namespace eng {

class ScreenNotes;

// What a recorder of the session is told, in the order the game meets it.
// With a recorder the loop runs the game in whole frames of the animation
// interval on a clock of its own (its start, then start + frames x
// interval, as the headless backend counts them) and hands the game at most
// one touch, back key or wheel turn a frame, each before that frame: a
// replay of the same events on the same frames reaches the same state.
class SessionRecorder {
public:
    virtual ~SessionRecorder() = default;
    // After the launch (the saved game is loaded), before the first frame:
    // the clock the session started at and the frame size.
    virtual void started(double clock, Size framePx) = 0;
    // Each returns the point to hand the game: the recorder may round it to
    // what a replay will hand over.
    virtual Vec2 touch(TouchPhase phase, int id, Vec2 world) = 0;
    virtual Vec2 wheel(Vec2 world, Vec2 notches) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    virtual void resized(Size framePx) = 0;
    // One frame ran.
    virtual void frame() = 0;
};

struct DesktopOptions {
    AppConfig config;  // the window's title is the config's name
    std::string assetRoot;
    std::string dataDir;  // empty: the user's data directory (XDG)
    // Asset paths of the window's icon and of the font the notes are
    // written in; empty: none.
    std::string iconPath;
    std::string noteFont;
    // Drawn over the scene while they show (not owned; may be null).
    ScreenNotes* notes = nullptr;
    // Runs on the main thread once per frame before the director's frame
    // (hosts use it to deliver their queued answers).
    std::function<void()> perFrame;
    // The clock time (the director's now()) at which perFrame next has
    // work, +infinity for none: the loop sleeps no longer than that.
    // Without it perFrame runs only in the frames that come anyway.
    std::function<double()> perFrameDue;
    // Runs after the window was resized and the view got the new frame
    // size (pixels), so the game can choose its fit again. Without it the
    // current fit is kept and recomputed for the new size.
    std::function<void(Size)> onResize;
    // Runs on the main thread once the loop has ended (the window closed,
    // Ctrl+Q), while the running scene is still there.
    std::function<void()> onQuit;
    SessionRecorder* recorder = nullptr;  // not owned; may be null
    // Says why no window can open (default: one line on stderr).
    std::function<void(const std::string& why)> onNoDisplay;
    // Runs once a display is known to be there, before the data folder is
    // read or the window opens: what a start without a window must not do
    // (take the data folder). A status other than 0 ends the run with it.
    std::function<int()> beforeWindow;
    // Runs on SDL's dummy or offscreen video driver, which otherwise counts
    // as no display (tests drive such a window with SDL_PushEvent).
    bool allowOffscreenVideo = false;
};

// Opens the window and runs `app` until the window is closed or Ctrl+Q.
// The first window takes 90 % of the height of its display's usable area
// in the design's shape; its size, position and fullscreen state are kept
// in "window.txt" in the data folder for the next start, and a remembered
// place that no display shows any more is given up. Minimising or losing
// focus raises the background event, restoring or regaining it the
// foreground event; resizing changes the frame size and refits the design
// resolution. Returns the exit status: 1 (after onNoDisplay) when no
// display can be opened, beforeWindow's when it refused, 2 when the data
// folder cannot be locked (the log says why).
int runDesktop(Application& app, const DesktopOptions& opts);

}  // namespace eng

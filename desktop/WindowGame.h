// The game in a window: what is checked before the window opens, the
// desktop host with its notes, and the session's recording.
#pragma once

#include <functional>
#include <string>

class DesktopHost;
class ScriptRecorder;
namespace eng {
class ScreenNotes;
}

struct WindowGameOptions {
    std::string assets;   // asset root
    std::string dataDir;  // empty: the user's data folder
    std::string record;   // a file to record the session in, or empty
    std::string program;  // the path it was started as, for the messages
};

// What a test driving the window (SDL_PushEvent on the dummy video driver)
// needs of it.
struct WindowHooks {
    bool allowOffscreenVideo = false;
    // Once a frame, after the host's answers.
    std::function<void()> perFrame;
    // Once a frame too, with the notes on the screen.
    std::function<void(const eng::ScreenNotes& notes)> perFrameNotes;
    // When the loop has ended, the running scene still there.
    std::function<void(const DesktopHost& host, const ScriptRecorder* recorder)> atQuit;
};

// Runs the game until the window closes; the program's exit status: 0, 1
// without a display, 2 when the data folder, the assets or the recording's
// file are refused (one line says why).
int playInWindow(const WindowGameOptions& opts, const WindowHooks& hooks = {});

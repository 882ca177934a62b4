// Short notes a program shows over the running scene (a store stand-in
// saying that it simulated a purchase): drawn by the backend after the
// scene, never part of it, fading out after a few seconds.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "eng/Texture.h"
#include "eng/Types.h"

namespace eng {

class Graphics;
class Renderer;
class View;

class ScreenNotes {
public:
    static constexpr double kShown = 3.0;   // seconds at full strength
    static constexpr double kFade = 0.8;    // then seconds of fading out
    static constexpr std::size_t kMax = 3;  // the oldest goes first

    // `now` in seconds on any clock, the same one draw() is given.
    void post(std::string text, double now);

    struct Shown {
        std::string text;
        float opacity;  // 0 to 1
    };
    // Oldest first.
    std::vector<Shown> shown(double now) const;
    // Whether a note shows or fades at `now`: frames must be drawn while
    // this holds, and once more after, for the notes to fade and go.
    bool showing(double now) const;
    // Seconds from `now` until what draw() shows changes: 0 while a note
    // fades (or has faded and is still to go), +infinity with none.
    double nextChange(double now) const;

    // Draws the notes, newest lowest, centred near the foot of the view in
    // small text of `fontPath` (full path) whatever the window's scale.
    // Forgets the notes that have faded.
    void draw(Renderer& renderer, Graphics& graphics, const View& view, const std::string& fontPath,
              double now);

private:
    struct Note {
        std::string text;
        double at;
        std::unique_ptr<TextureData> raster;
        float rasterPx = 0;  // the text size it was rastered at
    };
    void forgetFaded(double now);
    std::deque<Note> notes_;
};

}  // namespace eng

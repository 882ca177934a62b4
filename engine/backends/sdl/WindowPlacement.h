// Where the desktop window opens: the first time sized to the display it
// opens on, later where the player left it, as long as that is still on a
// display. Plain arithmetic and a small file, no SDL.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Types.h"

namespace eng::window {

// A rectangle in screen coordinates (x right, y down).
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};

// What is remembered: the windowed box (kept while fullscreen, to go back
// to) and whether the window was fullscreen.
struct Placement {
    Box box;
    bool fullscreen = false;
    bool operator==(const Placement&) const = default;
};

// The first window takes at most this share of the usable height (and
// width) of its display.
inline constexpr double kShare = 0.9;

// The smallest window worth playing in: a quarter of the design size, or
// less on a display too small for that.
Box minimumSize(Size design, const Box& usable);

// The first window on a display whose usable area (without panels) is
// `usable`: the design's shape as large as kShare allows, centred.
Box firstWindow(const Box& usable, Size design);

// A remembered box fitted to the displays of today: on the display it
// overlaps most, no larger than its usable area nor smaller than the
// minimum, moved wholly inside it. A box no display shows enough of (a
// monitor since unplugged, a file from another machine) gives the first
// window of the first display instead.
Box restore(const Box& remembered, const std::vector<Box>& usable, Size design);

// The file's text: "key value" lines.
std::string toText(const Placement& p);
// Reads what it can: unknown lines and bad values are skipped; nothing
// when the box is not whole.
std::optional<Placement> fromText(std::string_view text);

// The file itself; a missing, unreadable or garbled one gives nothing.
std::optional<Placement> load(const std::string& path);
// Written whole or not at all (a new file renamed over the old one, as the
// settings store writes its own); empty when done, else why not.
std::string save(const std::string& path, const Placement& p);

}  // namespace eng::window

// The C++ side of web.js: the saved game's folder in IndexedDB, its
// write-backs, and the page's hooks (the back button, the page going away).
#pragma once

#include <string>

namespace eng::web {

// Where web.js mounts the IndexedDB folder (its `root`).
inline constexpr const char* kSaveRoot = "/save";

// Writes the folder back to IndexedDB after a flush: at once, or right after
// the write-back in flight when there is one. Nothing when the folder could
// not be read at start (writing then would wipe what the browser kept).
void writeBack();
// Why the browser does not keep the saved game, once something failed
// (reading it at start, or a write-back); empty while all is well.
std::string refusal();
// The browser's back button as the back key; a last flush and write-back
// when the page goes away.
void installPageHooks();

}  // namespace eng::web

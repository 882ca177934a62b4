// The C++ side of web.js and of the page's loader: the saved game's folder
// in IndexedDB, its write-backs, the page's hooks (the back button, the
// page going away, the first frame) and the asset packs still to come.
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
// Whether the running scene uses the back key, each time that changes (the
// page keeps a history entry for the back button while it does).
void backUsed(bool used);
// The first frame is on the canvas: the page takes its loading screen away
// and the loader fetches the rest.
void firstFrameShown();
// The page stopped the game after a crash: no frame may run again.
bool stopped();
// The loader's packs (loader.js): every file at `relPath` is under the
// asset root; fetch what it needs first.
bool assetReady(const std::string& relPath);
void fetchAsset(const std::string& relPath);
// Whether every pack of the first screen is here (the loader fetches the
// rest of them while the first frame is made).
bool startHere();

}  // namespace eng::web

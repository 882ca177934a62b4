// What a start checks before the application runs, the same for every
// program that starts it: each check is empty when it holds, otherwise one
// line that says why.
#pragma once

#include <string>

#include "eng/Application.h"

namespace eng {

// $XDG_DATA_HOME/<folder> or ~/.local/share/<folder> (the settings store
// makes it when it first locks it).
std::string userDataDir(const std::string& folderName);

// The data folder is a folder this process now holds and can write in
// (created if missing): another process on it would undo our saves.
std::string claimDataFolder(const AppConfig& config, const std::string& dataDir);

// The asset folder is the application's: the config's first assets are in
// it, and its font can draw.
std::string assetsProblem(const AppConfig& config, const std::string& assetRoot);

// Why the TrueType font at `fullPath` cannot draw text (missing, cut short,
// a table that fails its checksum, no Latin letter or digit), or empty when
// it can. A font library opens a cut or damaged file often enough and then
// draws nothing or garbage, so the file is checked before it is tried.
std::string fontProblem(const std::string& fullPath);
// The same for the bytes of a font file.
std::string fontBytesProblem(const std::string& data);

}  // namespace eng

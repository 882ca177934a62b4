// Where a script may write: files inside the one folder its user named on
// the command line. A script is passed around as a bug report, so what it
// names is never trusted: no path out of that folder, no link followed,
// nothing written in a game data folder, and every write checked to its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace automation {

// The game data folders that a file the user names (a recording, a dump, a
// screenshot) must keep out of: the folder of this run (`runDataDir`,
// which may not exist yet) and the player's default one.
std::vector<std::string> gameDataFolders(const std::string& runDataDir);
// Why `path` may not be written, being or lying inside one of `folders`
// or inside any folder that holds the settings store's lock file (real
// paths compared, links resolved), or empty when it may. `what` names the
// path for the message ("--record \"x\"").
std::string dataFolderProblem(const std::string& what, const std::string& path,
                              const std::vector<std::string>& folders);

class OutputFolder {
public:
    OutputFolder() = default;
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // The folder outputs go to, and the data folders they must keep out of
    // (gameDataFolders). False, with the reason, when `dir` is not a folder.
    bool open(const std::string& dir, const std::vector<std::string>& dataDirs, std::string& why);
    bool isOpen() const { return dir_ >= 0; }

    // Writes `bytes` as `path` (relative to the folder) in one step: a new
    // file renamed over the old one, so a failed write leaves no torn file
    // and a hard link elsewhere is never written through. Empty when done,
    // else why not.
    std::string write(const std::string& path, std::string_view bytes) const;

private:
    // Why a file may not go into the folder `fd`, or empty.
    std::string folderProblem(int fd) const;

    int dir_ = -1;
    std::vector<std::string> dataDirs_;
};

// Writes all of `bytes` to standard output and flushes it; empty when done,
// else why not.
std::string writeStdout(std::string_view bytes);

}  // namespace automation

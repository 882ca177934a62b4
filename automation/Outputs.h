// Where a script may write: files inside the one folder its user named on
// the command line. A script is passed around as a bug report, so what it
// names is never trusted: no path out of that folder, no link followed,
// nothing written in the data folder, and every write checked to its end.
#pragma once

#include <string>
#include <string_view>

namespace automation {

class OutputFolder {
public:
    OutputFolder() = default;
    ~OutputFolder();
    OutputFolder(const OutputFolder&) = delete;
    OutputFolder& operator=(const OutputFolder&) = delete;

    // The folder outputs go to, and the data folder they must keep out of.
    // False, with the reason, when `dir` is not a folder.
    bool open(const std::string& dir, const std::string& dataDir, std::string& why);
    bool isOpen() const { return dir_ >= 0; }

    // Writes `bytes` as `path` (relative to the folder) in one step: a new
    // file renamed over the old one, so a failed write leaves no torn file
    // and a hard link elsewhere is never written through. Empty when done,
    // else why not.
    std::string write(const std::string& path, std::string_view bytes) const;

private:
    int dir_ = -1;
    bool haveData_ = false;
    unsigned long long dataDev_ = 0, dataIno_ = 0;
};

// Writes all of `bytes` to standard output and flushes it; empty when done,
// else why not.
std::string writeStdout(std::string_view bytes);

}  // namespace automation

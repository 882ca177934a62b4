// Scratch folders and whole files, for the tests that run the program or
// its store on folders of their own.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testfiles {

// A new folder under the system's temporary folder, its name saying what
// it is for; the test ends if none can be made.
inline std::string makeDir(const std::string& what) {
    std::string dir =
        (std::filesystem::temp_directory_path() / ("brainvale-" + what + "-XXXXXX")).string();
    if (!mkdtemp(dir.data())) std::abort();
    return dir;
}

inline std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testfiles

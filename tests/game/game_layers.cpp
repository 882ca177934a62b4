// The folders of game/ form no cycle: each includes only itself and the
// folders below it (core < frame < levels, screens < app; levels and
// screens stand side by side and include neither the other).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifndef BRAINVALE_SOURCE_DIR
#define BRAINVALE_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::set<std::string>> kMayInclude = {
    {"core", {"core"}},
    {"frame", {"core", "frame"}},
    {"levels", {"core", "frame", "levels"}},
    {"screens", {"core", "frame", "screens"}},
    {"app", {"core", "frame", "levels", "screens", "app"}},
};

std::string firstFolder(const fs::path& relative) {
    return relative.empty() ? "" : relative.begin()->string();
}

// The path of an include line ("x/y.h" of `#include "x/y.h"`), else empty.
// Plain string work: GCC 12's sanitizer build warns inside std::regex.
std::string includedPath(const std::string& line) {
    auto skipSpace = [&](std::size_t i) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        return i;
    };
    std::size_t i = skipSpace(0);
    if (i >= line.size() || line[i] != '#') return "";
    i = skipSpace(i + 1);
    if (line.compare(i, 7, "include") != 0) return "";
    i = skipSpace(i + 7);
    if (i >= line.size() || (line[i] != '"' && line[i] != '<')) return "";
    const char close = line[i] == '"' ? '"' : '>';
    const std::size_t end = line.find(close, i + 1);
    return end == std::string::npos || end == i + 1 ? "" : line.substr(i + 1, end - i - 1);
}

// "frame/LevelShell.cpp includes screens/SceneEnd.h" for every include that
// leaves the file's folder for one it may not include, and a line for every
// file in a folder the order does not know.
std::vector<std::string> wrongIncludes(const fs::path& root) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path file = entry.path();
        if (!entry.is_regular_file() || (file.extension() != ".h" && file.extension() != ".cpp"))
            continue;
        const fs::path rel = fs::relative(file, root);
        const std::string folder = firstFolder(rel);
        auto allowed = kMayInclude.find(folder);
        if (allowed == kMayInclude.end()) {
            found.push_back(rel.generic_string() + " is in no folder of the order");
            continue;
        }
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            const std::string path = includedPath(line);
            if (path.empty()) continue;
            // A path next to the file first (a relative include), else from
            // the root of the game.
            fs::path target = fs::path(path);
            const fs::path beside = file.parent_path() / target;
            if (fs::exists(beside)) target = fs::relative(fs::weakly_canonical(beside), root);
            const std::string to = firstFolder(target);
            if (!kMayInclude.count(to) || allowed->second.count(to)) continue;
            found.push_back(rel.generic_string() + " includes " + target.generic_string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(GameLayers, NoFolderIncludesOneAboveOrBesideIt) {
    const fs::path root = fs::path(BRAINVALE_SOURCE_DIR) / "game";
    ASSERT_TRUE(fs::is_directory(root / "core"));
    EXPECT_EQ(wrongIncludes(fs::weakly_canonical(root)), std::vector<std::string>{});
}

// The check itself finds an upward include, a sideways one, one through a
// relative path and a folder outside the order; includes downwards, of
// the engine and of the library pass.
TEST(GameLayers, TheCheckFindsEveryKindOfWrongInclude) {
    std::string pattern = (fs::temp_directory_path() / "brainvale-layers-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = fs::weakly_canonical(pattern);
    auto write = [&](const std::string& name, const std::string& text) {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    };
    write("core/Data.h",
          "#include <string>\n#include \"eng/Engine.h\"\n#include \"frame/Shell.h\"\n");
    write("frame/Shell.h", "#include \"core/Data.h\"\n");
    write("frame/Shell.cpp", "  #  include \"screens/Home.h\"\n#include \"frame/Shell.h\"\n");
    write("levels/L1.cpp", "#include \"frame/Shell.h\"\n#include <screens/Home.h>\n");
    write("screens/Home.h", "#include \"../levels/L1.cpp\"\n#include \"Home.h\"\n");
    write("app/App.cpp", "#include \"levels/L1.cpp\"\n#include \"screens/Home.h\"\n");
    write("extra/Tool.h", "#include \"core/Data.h\"\n");

    EXPECT_EQ(wrongIncludes(root), (std::vector<std::string>{
                                       "core/Data.h includes frame/Shell.h",
                                       "extra/Tool.h is in no folder of the order",
                                       "frame/Shell.cpp includes screens/Home.h",
                                       "levels/L1.cpp includes screens/Home.h",
                                       "screens/Home.h includes levels/L1.cpp",
                                   }));
    fs::remove_all(root);
}

}  // namespace

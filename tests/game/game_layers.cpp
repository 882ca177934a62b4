// The folders of game/ form no cycle: each includes only itself and the
// folders below it (core < frame < levels, screens < app; levels and
// screens stand side by side and include neither the other). The engine's
// core stands on floors too (foundation < graph < widgets < services: a
// unit includes headers of its own floor and those below, a public header
// standing on the floor of its unit), includes no backend, and a backend
// includes no other, but for the SDL backend's pieces that the headless
// and the web backends are built on.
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

// A folder of files made up for a test, gone with it.
struct ScratchTree {
    explicit ScratchTree(const std::string& name) {
        std::string pattern =
            (fs::temp_directory_path() / ("brainvale-" + name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) root = fs::weakly_canonical(pattern);
    }
    ~ScratchTree() {
        if (!root.empty()) fs::remove_all(root);
    }
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << text;
    }
    fs::path root;
};

TEST(GameLayers, NoFolderIncludesOneAboveOrBesideIt) {
    const fs::path root = fs::path(BRAINVALE_SOURCE_DIR) / "game";
    ASSERT_TRUE(fs::is_directory(root / "core"));
    EXPECT_EQ(wrongIncludes(fs::weakly_canonical(root)), std::vector<std::string>{});
}

// The check itself finds an upward include, a sideways one, one through a
// relative path and a folder outside the order; includes downwards, of
// the engine and of the library pass.
TEST(GameLayers, TheCheckFindsEveryKindOfWrongInclude) {
    ScratchTree tree("layers");
    ASSERT_FALSE(tree.root.empty());
    const fs::path& root = tree.root;
    auto write = [&](const std::string& name, const std::string& text) { tree.write(name, text); };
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
}

// --- the engine ---------------------------------------------------------------

const std::vector<std::string> kEngineFloors = {"foundation", "graph", "widgets", "services"};
// The backends each backend may include by folder: the headless and the
// web backends draw (and the web one plays) through the SDL backend's.
const std::map<std::string, std::set<std::string>> kBackendMayInclude = {
    {"sdl", {}},
    {"headless", {"sdl"}},
    {"web", {"sdl"}},
};

int floorOf(const std::string& folder) {
    auto it = std::find(kEngineFloors.begin(), kEngineFloors.end(), folder);
    return it == kEngineFloors.end() ? -1 : static_cast<int>(it - kEngineFloors.begin());
}

std::vector<fs::path> sourcesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    if (!fs::is_directory(dir)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const fs::path& f = entry.path();
        if (entry.is_regular_file() && (f.extension() == ".h" || f.extension() == ".cpp"))
            files.push_back(f);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> includesOf(const fs::path& file) {
    std::vector<std::string> paths;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (std::string path = includedPath(line); !path.empty()) paths.push_back(path);
    return paths;
}

// Every include of the engine at `root` (engine/) that runs up a floor of
// the core, leaves the core for a backend, or goes from a backend to
// another it does not stand on; and every unit or header on no floor.
std::vector<std::string> wrongEngineIncludes(const fs::path& root) {
    std::vector<std::string> found;
    // A public header stands on the floor of the unit of its name; the one
    // that includes them all, on the top floor.
    std::map<std::string, int> headerFloor;
    for (const fs::path& f : sourcesUnder(root / "src"))
        if (f.extension() == ".cpp")
            headerFloor["eng/" + f.stem().string() + ".h"] =
                floorOf(firstFolder(fs::relative(f, root / "src")));
    std::set<std::string> backendHeaders;
    for (const auto& [backend, _] : kBackendMayInclude)
        for (const fs::path& f : sourcesUnder(root / "backends" / backend / "include"))
            backendHeaders.insert("eng/" + f.filename().string());
    auto isBackendPath = [](const std::string& path) {
        return kBackendMayInclude.count(firstFolder(fs::path(path))) > 0;
    };
    // The core: its sources by their folder, its public headers by their unit.
    std::vector<std::pair<fs::path, int>> core;
    for (const fs::path& f : sourcesUnder(root / "src"))
        core.push_back({f, floorOf(firstFolder(fs::relative(f, root / "src")))});
    for (const fs::path& f : sourcesUnder(root / "include" / "eng")) {
        const std::string name = "eng/" + f.filename().string();
        auto it = headerFloor.find(name);
        core.push_back({f, name == "eng/Engine.h"    ? static_cast<int>(kEngineFloors.size()) - 1
                           : it == headerFloor.end() ? -1
                                                     : it->second});
    }
    for (const auto& [file, floor] : core) {
        const std::string rel = fs::relative(file, root).generic_string();
        if (floor < 0) {
            found.push_back(rel + " stands on no floor");
            continue;
        }
        for (const std::string& path : includesOf(file)) {
            if (backendHeaders.count(path) || isBackendPath(path)) {
                found.push_back(rel + " includes the backend's " + path);
                continue;
            }
            const int internal = floorOf(firstFolder(fs::path(path)));
            auto pub = headerFloor.find(path);
            const int to = internal >= 0 ? internal : pub != headerFloor.end() ? pub->second : -1;
            if (to > floor) found.push_back(rel + " includes " + path + ", a floor above");
        }
    }
    // The backends: each includes the core, itself and what it stands on.
    for (const auto& entry : fs::directory_iterator(root / "backends")) {
        if (!entry.is_directory()) continue;
        const std::string backend = entry.path().filename().string();
        auto allowed = kBackendMayInclude.find(backend);
        if (allowed == kBackendMayInclude.end()) {
            found.push_back("backends/" + backend + " is in no place of the order");
            continue;
        }
        std::set<std::string> own;
        for (const fs::path& f : sourcesUnder(entry.path() / "include"))
            own.insert("eng/" + f.filename().string());
        for (const fs::path& file : sourcesUnder(entry.path())) {
            const std::string rel = fs::relative(file, root).generic_string();
            for (const std::string& path : includesOf(file)) {
                const std::string to = firstFolder(fs::path(path));
                const bool otherEntry = backendHeaders.count(path) && !own.count(path);
                const bool otherPart =
                    isBackendPath(path) && to != backend && !allowed->second.count(to);
                if (otherEntry || otherPart) found.push_back(rel + " includes " + path);
            }
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(EngineFloors, NoCoreUnitIncludesAFloorAboveNorABackendAnother) {
    const fs::path root = fs::weakly_canonical(fs::path(BRAINVALE_SOURCE_DIR) / "engine");
    ASSERT_TRUE(fs::is_directory(root / "src" / "foundation"));
    EXPECT_EQ(wrongEngineIncludes(root), std::vector<std::string>{});
}

// The check finds an include up a floor (by a public header and by an
// internal one), a public header or a unit on no floor, the core including
// a backend, and backends including one they do not stand on; includes
// down, on the same floor and of the SDL backend's pieces pass.
TEST(EngineFloors, TheCheckFindsEveryKindOfWrongInclude) {
    ScratchTree tree("floors");
    ASSERT_FALSE(tree.root.empty());
    const fs::path& root = tree.root;
    auto write = [&](const std::string& name, const std::string& text) { tree.write(name, text); };
    write("include/eng/Types.h", "#include <vector>\n");
    write("include/eng/Node.h", "#include \"eng/Types.h\"\n");
    write("include/eng/Sprite.h", "#include \"eng/Node.h\"\n");
    write("include/eng/Stray.h", "");
    write("include/eng/Engine.h", "#include \"eng/Sprite.h\"\n");
    write("src/foundation/Types.cpp", "#include \"eng/Types.h\"\n#include \"eng/Node.h\"\n");
    write("src/graph/Node.cpp", "#include \"eng/Node.h\"\n#include \"graph/Core.h\"\n");
    write("src/graph/Core.h", "#include \"widgets/Own.h\"\n#include \"eng/Headless.h\"\n");
    write("src/widgets/Sprite.cpp", "#include \"graph/Core.h\"\n#include \"sdl/Blit.h\"\n");
    write("src/widgets/Own.h", "");
    write("src/tools/Extra.cpp", "");
    write("backends/sdl/include/eng/Desktop.h", "#include \"eng/Types.h\"\n");
    write("backends/sdl/Blit.h", "#include \"headless/Host.h\"\n#include \"sdl/Blit.h\"\n");
    write("backends/headless/include/eng/Headless.h", "#include \"eng/Desktop.h\"\n");
    write("backends/headless/Host.cpp", "#include \"sdl/Blit.h\"\n#include \"web/Store.h\"\n");
    write("backends/web/Store.h", "#include \"eng/Headless.h\"\n#include \"eng/Sprite.h\"\n");
    write("backends/other/Thing.cpp", "");

    EXPECT_EQ(wrongEngineIncludes(root),
              (std::vector<std::string>{
                  "backends/headless/Host.cpp includes web/Store.h",
                  "backends/headless/include/eng/Headless.h includes eng/Desktop.h",
                  "backends/other is in no place of the order",
                  "backends/sdl/Blit.h includes headless/Host.h",
                  "backends/web/Store.h includes eng/Headless.h",
                  "include/eng/Stray.h stands on no floor",
                  "src/foundation/Types.cpp includes eng/Node.h, a floor above",
                  "src/graph/Core.h includes the backend's eng/Headless.h",
                  "src/graph/Core.h includes widgets/Own.h, a floor above",
                  "src/tools/Extra.cpp stands on no floor",
                  "src/widgets/Sprite.cpp includes the backend's sdl/Blit.h",
              }));
}

}  // namespace

// Where the window opens: the first window as a function of the display,
// the remembered one fitted to the displays of today, and the small file
// that remembers it, whatever is found in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "sdl/WindowPlacement.h"

using eng::window::Box;
using eng::window::Placement;
namespace window = eng::window;

namespace {

const eng::Size kDesign{1080, 1920};

std::string show(const Box& b) {
    return std::to_string(b.w) + "x" + std::to_string(b.h) + "+" + std::to_string(b.x) + "+" +
           std::to_string(b.y);
}

}  // namespace

// 9:16 at 90 % of the usable height, centred; narrower than that only when
// the display is; never below the minimum unless the display is smaller.
TEST(WindowPlacement, TheFirstWindowFitsTheUsableAreaOfItsDisplay) {
    struct Case {
        Box usable;
        Box want;
    };
    const Case cases[] = {
        {{0, 0, 1366, 768}, {488, 38, 389, 691}},        // a laptop: the whole canvas shows
        {{0, 0, 1280, 1024}, {381, 51, 518, 921}},       // 5:4
        {{0, 0, 1920, 1080}, {686, 54, 547, 972}},       // full HD
        {{0, 27, 1920, 1053}, {693, 80, 533, 947}},      // a panel on top
        {{1920, 0, 2560, 1440}, {2835, 72, 729, 1296}},  // the second of two displays
        {{0, 0, 1080, 1920}, {54, 96, 972, 1728}},       // a portrait display: the width binds
        {{0, 0, 400, 1800}, {20, 580, 360, 640}},        // tall and narrow
        {{0, 0, 320, 480}, {25, 0, 270, 480}},           // smaller than the minimum: the minimum
        {{0, 0, 200, 300}, {15, 0, 169, 300}},           // smaller still: the display
    };
    for (const Case& c : cases) {
        const Box got = window::firstWindow(c.usable, kDesign);
        EXPECT_EQ(got, c.want) << "on " << show(c.usable) << ": " << show(got);
        EXPECT_GE(got.x, c.usable.x) << show(c.usable);
        EXPECT_GE(got.y, c.usable.y) << show(c.usable);
        EXPECT_LE(got.x + got.w, c.usable.x + c.usable.w) << show(c.usable);
        EXPECT_LE(got.y + got.h, c.usable.y + c.usable.h) << show(c.usable);
    }
    EXPECT_EQ(window::minimumSize(kDesign, {0, 0, 1920, 1080}), (Box{0, 0, 270, 480}));
}

// A remembered window comes back where it was while a display still shows
// it; it is pulled wholly onto the display it overlaps most and shrunk to
// fit; one that no display shows any more opens as the first window does.
TEST(WindowPlacement, ARememberedWindowIsFittedToTheDisplaysOfToday) {
    const std::vector<Box> two = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
    struct Case {
        const char* what;
        Box remembered;
        std::vector<Box> displays;
        Box want;
    };
    const Case cases[] = {
        {"as it was", {100, 60, 450, 800}, two, {100, 60, 450, 800}},
        {"on the second display", {2000, 10, 400, 700}, two, {2000, 10, 400, 700}},
        {"its title bar above the screen", {300, -96, 540, 960}, two, {300, 0, 540, 960}},
        {"half off the right edge", {3100, 100, 400, 600}, two, {2886, 100, 400, 600}},
        {"taller than its display now", {2000, 0, 540, 960}, two, {2000, 0, 540, 768}},
        {"smaller than the minimum", {10, 10, 50, 80}, two, {10, 10, 270, 480}},
        {"mostly on the second", {1800, 100, 400, 600}, two, {1920, 100, 400, 600}},
        {"its display unplugged", {2000, 10, 400, 700}, {{0, 0, 1920, 1080}}, {686, 54, 547, 972}},
        {"from another machine", {-5000, 9000, 389, 691}, two, {686, 54, 547, 972}},
    };
    for (const Case& c : cases) {
        const Box got = window::restore(c.remembered, c.displays, kDesign);
        EXPECT_EQ(got, c.want) << c.what << ": " << show(got);
    }
}

TEST(WindowPlacement, TheFileReadsBackAndJunkInItIsSkipped) {
    const Placement p{{-120, 38, 389, 691}, true};
    EXPECT_EQ(window::fromText(window::toText(p)), p);

    struct Case {
        const char* what;
        std::string text;
        std::optional<Placement> want;
    };
    const Case cases[] = {
        {"empty", "", std::nullopt},
        {"no height", "x 1\ny 2\nwidth 300\n", std::nullopt},
        {"a height of nothing", "x 1\ny 2\nwidth 300\nheight 0\n", std::nullopt},
        {"a width too large", "x 1\ny 2\nwidth 999999999\nheight 500\n", std::nullopt},
        {"not numbers", "x one\ny 2\nwidth 300\nheight 500\n", std::nullopt},
        {"binary", std::string("\0\xff\xfe x 1\n\x01", 8), std::nullopt},
        {"unknown lines and Windows line ends",
         "# note\r\nfoo bar\r\nx 5\r\ny 6\r\nwidth 300\r\nheight 500\r\nfullscreen 1\r\n",
         Placement{{5, 6, 300, 500}, true}},
        {"a bad fullscreen is windowed", "x 5\ny 6\nwidth 300\nheight 500\nfullscreen 7\n",
         Placement{{5, 6, 300, 500}, false}},
        {"a later line wins", "x 5\ny 6\nwidth 300\nheight 500\nx 9\n",
         Placement{{9, 6, 300, 500}, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(window::fromText(c.text), c.want) << c.what;
}

TEST(WindowPlacement, TheFileIsWrittenWholeAndALinkOrFolderIsNotRead) {
    std::string dir = (std::filesystem::temp_directory_path() / "brainvale-window-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(dir.data()));
    const std::string file = dir + "/window.txt";
    EXPECT_EQ(window::load(file), std::nullopt);
    const Placement p{{40, 50, 600, 900}, false};
    ASSERT_EQ(window::save(file, p), "");
    EXPECT_EQ(window::load(file), p);
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));

    std::filesystem::create_symlink(file, dir + "/link.txt");
    EXPECT_EQ(window::load(dir + "/link.txt"), std::nullopt);
    EXPECT_EQ(window::load(dir), std::nullopt);
    EXPECT_NE(window::save(dir + "/no-such-folder/window.txt", p), "");
    std::filesystem::remove_all(dir);
}

// What a data folder may hold where the file is written: the place is still
// remembered, nothing is written through a link, and a file that cannot be
// replaced is said (the program logs it once, at the end).
TEST(WindowPlacement, TheFileIsWrittenWhateverLiesAtItsTemporaryName) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string& file)> setup;
        bool kept;  // the place is remembered
    };
    const Case cases[] = {
        {"a folder at the old temporary name",
         [](const std::string& f) { fs::create_directories(f + ".tmp/inside"); }, true},
        {"a link at the old temporary name",
         [](const std::string& f) { fs::create_symlink(f + ".precious", f + ".tmp"); }, true},
        {"temporaries of a killed run",
         [](const std::string& f) {
             std::ofstream(f + ".tmp-AbC123") << "x 1\n";
             fs::create_symlink(f + ".precious", f + ".tmp-link");
         },
         true},
        {"a folder at the file's name",
         [](const std::string& f) { fs::create_directories(f + "/inside"); }, false},
    };
    for (const Case& c : cases) {
        std::string dir =
            (std::filesystem::temp_directory_path() / "brainvale-window-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(dir.data()));
        const std::string file = dir + "/window.txt";
        std::ofstream(file + ".precious") << "keep me";
        c.setup(file);
        const Placement p{{40, 50, 600, 900}, true};
        const std::string why = window::save(file, p);
        if (c.kept) {
            EXPECT_EQ(why, "") << c.what;
            EXPECT_EQ(window::load(file), p) << c.what;
        } else {
            EXPECT_NE(why.find("\"" + file + "\""), std::string::npos) << c.what << ": " << why;
        }
        std::ifstream precious(file + ".precious");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(precious), {}), "keep me") << c.what;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name.rfind("window.txt.tmp-", 0) != 0 || e.is_directory())
                << c.what << ": " << name;
        }
        fs::remove_all(dir);
    }
}

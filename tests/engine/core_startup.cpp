// The start's font check reads the file itself: a font whose tables are
// whole can still lack the letters the text needs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "eng/Startup.h"

using namespace eng;

namespace {

void put16(std::string& d, std::uint32_t v) {
    d += static_cast<char>(v >> 8 & 0xFF);
    d += static_cast<char>(v & 0xFF);
}

void put32(std::string& d, std::uint32_t v) {
    put16(d, v >> 16);
    put16(d, v & 0xFFFF);
}

std::uint32_t sumOf(const std::string& t) {
    std::string p = t;
    while (p.size() % 4) p += '\0';
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < p.size(); i += 4)
        s += static_cast<std::uint32_t>(static_cast<unsigned char>(p[i])) << 24 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(p[i + 1])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(p[i + 2])) << 8 |
             static_cast<unsigned char>(p[i + 3]);
    return s;
}

// A font file with a Unicode character map of format 4 whose segments map
// the given character ranges (and nothing else), and an outline table.
std::string fontMapping(const std::vector<std::pair<int, int>>& ranges) {
    std::vector<std::pair<int, int>> segs = ranges;
    segs.push_back({0xFFFF, 0xFFFF});
    std::string sub;
    put16(sub, 4);
    put16(sub, static_cast<std::uint32_t>(16 + 8 * segs.size()));
    put16(sub, 0);
    put16(sub, static_cast<std::uint32_t>(2 * segs.size()));
    put16(sub, 0), put16(sub, 0), put16(sub, 0);
    for (auto& s : segs) put16(sub, s.second);
    put16(sub, 0);
    for (auto& s : segs) put16(sub, s.first);
    for (auto& s : segs)
        put16(sub, s.first == 0xFFFF ? 1 : 1 - s.first + 0x10000);  // glyphs 1, 2, ...
    for (std::size_t i = 0; i < segs.size(); ++i) put16(sub, 0);
    std::string cmap;
    put16(cmap, 0), put16(cmap, 1);
    put16(cmap, 3), put16(cmap, 1), put32(cmap, 12);
    cmap += sub;
    const std::string glyf(8, '\1');
    std::string d;
    put32(d, 0x00010000), put16(d, 2), put16(d, 0), put16(d, 0), put16(d, 0);
    const std::size_t first = 12 + 2 * 16;
    put32(d, 0x636d6170), put32(d, sumOf(cmap)), put32(d, first), put32(d, cmap.size());
    std::string padded = cmap;
    while (padded.size() % 4) padded += '\0';
    put32(d, 0x676c7966), put32(d, sumOf(glyf)), put32(d, first + padded.size()),
        put32(d, glyf.size());
    return d + padded + glyf;
}

}  // namespace

TEST(StartupFontCheck, EveryLetterAndDigitMustHaveAGlyph) {
    const std::string path = testing::TempDir() + "startup_font_" + std::to_string(getpid());
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> ranges;
        std::string problem;
    };
    const Case cases[] = {
        {"all", {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}}, ""},
        {"one range", {{'0', 'z'}}, ""},
        {"no z", {{'0', '9'}, {'A', 'Z'}, {'a', 'y'}}, "has no letter 'z'"},
        {"no digits", {{'A', 'Z'}, {'a', 'z'}}, "has no letter '0'"},
        {"nothing", {}, "has no letter '0'"},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << fontMapping(c.ranges);
        EXPECT_EQ(fontProblem(path), c.problem) << c.name;
    }
    // Whole tables that lie: the checksum test comes first.
    std::string lying = fontMapping({{'0', 'z'}});
    lying[lying.size() - 1] = '\2';
    std::ofstream(path, std::ios::binary) << lying;
    EXPECT_EQ(fontProblem(path), "damaged (table 'glyf' does not match its checksum)");
    unlink(path.c_str());
    EXPECT_NE(fontProblem(path), "");
}

TEST(StartupFontCheck, ARealFontCanDraw) {
    EXPECT_EQ(fontProblem(std::string(BRAINVALE_TEST_DATA) + "/DejaVuSansMono.ttf"), "");
}

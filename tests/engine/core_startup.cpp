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

using Ranges = std::vector<std::pair<int, int>>;

// A character map subtable of format 4, one segment a range (glyphs 1, 2,
// ... by its delta); with `throughArray` the first segment's glyphs come from
// the glyph array instead, where the character `hole` has none.
std::string format4(const Ranges& ranges, bool throughArray = false, int hole = -1) {
    Ranges segs = ranges;
    segs.push_back({0xFFFF, 0xFFFF});
    const auto n = static_cast<std::uint32_t>(segs.size());
    std::string sub;
    put16(sub, 4), put16(sub, 0), put16(sub, 0), put16(sub, 2 * n);
    put16(sub, 0), put16(sub, 0), put16(sub, 0);
    for (auto& seg : segs) put16(sub, seg.second);
    put16(sub, 0);
    for (auto& seg : segs) put16(sub, seg.first);
    for (std::uint32_t i = 0; i < n; ++i)
        put16(sub, throughArray && i == 0 ? 0 : (1 - segs[i].first) & 0xFFFF);
    put16(sub, throughArray ? 2 * n : 0);  // from this entry to the array
    for (std::uint32_t i = 1; i < n; ++i) put16(sub, 0);
    if (throughArray)
        for (int c = segs[0].first; c <= segs[0].second; ++c)
            put16(sub, c == hole ? 0 : static_cast<std::uint32_t>(c - segs[0].first + 1));
    return sub;
}

// A subtable of format 12, one group a range.
std::string format12(const Ranges& groups) {
    std::string sub;
    put16(sub, 12), put16(sub, 0), put32(sub, 0), put32(sub, 0);
    put32(sub, static_cast<std::uint32_t>(groups.size()));
    std::uint32_t glyph = 1;
    for (auto& g : groups) {
        put32(sub, g.first), put32(sub, g.second), put32(sub, glyph);
        glyph += g.second - g.first + 1;
    }
    return sub;
}

// A font file of a character map with one subtable and an outline table.
std::string fontWith(const std::string& subtable, int platform = 3, int encoding = 1) {
    std::string cmap;
    put16(cmap, 0), put16(cmap, 1);
    put16(cmap, platform), put16(cmap, encoding), put32(cmap, 12);
    cmap += subtable;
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
    const Ranges all = {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}};
    struct Case {
        const char* name;
        std::string font;
        std::string problem;
    };
    const Case cases[] = {
        {"all", fontWith(format4(all)), ""},
        {"one range", fontWith(format4({{'0', 'z'}})), ""},
        {"no z", fontWith(format4({{'0', '9'}, {'A', 'Z'}, {'a', 'y'}})), "has no letter 'z'"},
        {"no digits", fontWith(format4({{'A', 'Z'}, {'a', 'z'}})), "has no letter '0'"},
        {"nothing", fontWith(format4({})), "has no letter '0'"},
        {"glyph array", fontWith(format4({{'0', 'z'}}, true)), ""},
        {"a hole in it", fontWith(format4({{'0', 'z'}}, true, 'q')), "has no letter 'q'"},
        {"groups", fontWith(format12(all), 3, 10), ""},
        {"a group short", fontWith(format12({{'0', '9'}, {'A', 'Y'}, {'a', 'z'}}), 0, 4),
         "has no letter 'Z'"},
        {"not Unicode", fontWith(format4(all), 1, 0),
         "not a font with letters (no Unicode character map)"},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << c.font;
        EXPECT_EQ(fontProblem(path), c.problem) << c.name;
        EXPECT_EQ(fontBytesProblem(c.font), c.problem) << c.name;
    }
    // Whole tables that lie: the checksum test comes first.
    std::string lying = fontWith(format4({{'0', 'z'}}));
    lying[lying.size() - 1] = '\2';
    std::ofstream(path, std::ios::binary) << lying;
    EXPECT_EQ(fontProblem(path), "damaged (table 'glyf' does not match its checksum)");
    unlink(path.c_str());
    EXPECT_NE(fontProblem(path), "");
}

TEST(StartupFontCheck, ARealFontCanDraw) {
    EXPECT_EQ(fontProblem(std::string(BRAINVALE_TEST_DATA) + "/DejaVuSansMono.ttf"), "");
}

#include "eng/Startup.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "eng/Assets.h"
#include "eng/Runtime.h"
#include "eng/Settings.h"

namespace eng {

namespace {

constexpr std::size_t kMaxFontFile = 64u << 20;

std::uint32_t be32(const std::string& d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3]));
}

// The sum of a table as big-endian 32-bit words, the last one zero-padded.
std::uint32_t tableSum(const std::string& d, std::size_t offset, std::size_t length) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word <<= 8;
            if (i + k < length) word |= static_cast<unsigned char>(d[offset + i + k]);
        }
        sum += word;
    }
    return sum;
}

std::string readWhole(const std::string& path, std::string& why) {
    std::string data;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return data;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxFontFile) {
        why = "larger than any font";
    } else {
        data.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < data.size()) {
            ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = n < 0 ? std::strerror(errno) : "shorter than it said";
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (!why.empty()) data.clear();
    return data;
}

// A table's tag as a message may show it: the file's bytes, printable.
std::string shown(std::string tag) {
    for (char& c : tag)
        if (c < 0x20 || c > 0x7e) c = '?';
    return tag;
}

// The table directory: every table inside the file and matching its
// checksum ("head" is summed with its checksum adjustment as zero). Sets
// `cmapAt` and `cmapLength` to the character map's place.
std::string checkTables(const std::string& d, std::size_t& cmapAt, std::size_t& cmapLength) {
    if (d.size() < 12) return "too short to be a font";
    const std::uint32_t version = be32(d, 0);
    if (version != 0x00010000 && version != 0x74727565 /* true */ &&
        version != 0x4F54544F /* OTTO */)
        return "not a TrueType or OpenType font";
    const std::size_t tables = static_cast<std::size_t>(static_cast<unsigned char>(d[4])) << 8 |
                               static_cast<unsigned char>(d[5]);
    if (tables == 0 || 12 + 16 * tables > d.size()) return "cut short (its table directory)";
    bool cmap = false, outlines = false;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t rec = 12 + 16 * t;
        const std::string tag = d.substr(rec, 4);
        const std::uint32_t sum = be32(d, rec + 4);
        const std::size_t offset = be32(d, rec + 8), length = be32(d, rec + 12);
        if (offset > d.size() || length > d.size() - offset)
            return "cut short (table '" + shown(tag) + "' lies past its end)";
        std::uint32_t actual = tableSum(d, offset, length);
        if (tag == "head") {
            if (length < 12) return "damaged (table 'head' too short)";
            actual -= be32(d, offset + 8);
        }
        if (actual != sum)
            return "damaged (table '" + shown(tag) + "' does not match its checksum)";
        if (tag == "cmap") {
            cmap = true;
            cmapAt = offset;
            cmapLength = length;
        }
        outlines |= tag == "glyf" || tag == "CFF ";
    }
    if (!cmap || !outlines) return "not a font with letters (no character map or outlines)";
    return {};
}

std::uint16_t be16(const std::string& d, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) << 8 |
                                      static_cast<unsigned char>(d[at + 1]));
}

// The glyph of `c` in a format 4 (segments) or 12 (groups) subtable at
// `at`, 0 for none; `end` bounds the character map.
std::uint32_t glyphOf(const std::string& d, std::size_t at, std::size_t end, std::uint32_t c) {
    if (at + 4 > end) return 0;
    const std::uint16_t format = be16(d, at);
    if (format == 4) {
        if (at + 14 > end) return 0;
        const std::size_t segs = be16(d, at + 6) / 2;
        const std::size_t ends = at + 14, starts = ends + 2 * segs + 2;
        const std::size_t deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
        if (ranges + 2 * segs > end) return 0;
        for (std::size_t i = 0; i < segs; ++i) {
            if (c > be16(d, ends + 2 * i)) continue;
            const std::uint16_t start = be16(d, starts + 2 * i);
            if (c < start) return 0;
            const std::uint16_t delta = be16(d, deltas + 2 * i);
            const std::uint16_t range = be16(d, ranges + 2 * i);
            if (range == 0) return (c + delta) & 0xFFFF;
            const std::size_t glyphAt = ranges + 2 * i + range + 2 * (c - start);
            if (glyphAt + 2 > end) return 0;
            const std::uint16_t g = be16(d, glyphAt);
            return g == 0 ? 0 : (g + delta) & 0xFFFF;
        }
        return 0;
    }
    if (format == 12) {
        if (at + 16 > end) return 0;
        const std::size_t groups = be32(d, at + 12);
        if (groups > (end - at - 16) / 12) return 0;
        for (std::size_t i = 0; i < groups; ++i) {
            const std::size_t g = at + 16 + 12 * i;
            const std::uint32_t first = be32(d, g), last = be32(d, g + 4);
            if (c >= first && c <= last) return be32(d, g + 8) + (c - first);
        }
    }
    return 0;
}

// The first letter or digit the Unicode character map does not give a
// glyph, or the reason there is no such map.
std::string missingLetter(const std::string& d, std::size_t at, std::size_t length) {
    const std::size_t end = at + length;
    if (length < 4) return "damaged (table 'cmap' too short)";
    const std::size_t count = be16(d, at + 2);
    if (4 + 8 * count > length) return "cut short (table 'cmap')";
    // Unicode full repertoire first, then the basic plane.
    std::size_t best = 0;
    int bestRank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t rec = at + 4 + 8 * i;
        const std::uint16_t platform = be16(d, rec), encoding = be16(d, rec + 2);
        const std::size_t sub = at + be32(d, rec + 4);
        if (sub + 2 > end) continue;
        const std::uint16_t format = be16(d, sub);
        if (format != 4 && format != 12) continue;
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode) continue;
        const int rank = format == 12 ? 2 : 1;
        if (rank > bestRank) best = sub, bestRank = rank;
    }
    if (bestRank == 0) return "not a font with letters (no Unicode character map)";
    const char* needed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (const char* c = needed; *c; ++c)
        if (glyphOf(d, best, end, static_cast<unsigned char>(*c)) == 0)
            return std::string("has no letter '") + *c + "'";
    return {};
}

}  // namespace

std::string userDataDir(const std::string& folderName) {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;  // relative values are invalid by the XDG rules
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !home[0]) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.local/share";
    }
    return base + "/" + folderName;
}

std::string claimDataFolder(const AppConfig& config, const std::string& dataDir) {
    std::string why;
    Settings::getInstance()->lock(Runtime::settingsPath(config, dataDir), why);
    return why;
}

std::string assetsProblem(const AppConfig& config, const std::string& assetRoot) {
    struct stat st {};
    if (::stat(assetRoot.c_str(), &st) != 0)
        return "the asset folder \"" + assetRoot + "\" cannot be read: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "the asset folder \"" + assetRoot + "\" is not a folder";
    // A folder without the first screen's pictures and the font is not the
    // application's, whatever else it holds.
    std::vector<std::string> needed = config.firstAssets;
    if (!config.font.empty()) needed.push_back(config.font);
    for (const std::string& file : needed) {
        if (::stat((assetRoot + "/" + file).c_str(), &st) != 0)
            return "the asset folder \"" + assetRoot + "\" does not hold the game's assets (no " +
                   file + " in it)";
    }
    if (config.font.empty()) return {};
    Assets::setRoot(assetRoot);
    auto full = Assets::resolve(config.font);
    std::string why = full ? fontProblem(*full) : "refused";
    if (why.empty()) return why;
    return "the font " + config.font + " in \"" + assetRoot + "\" cannot draw text: " + why;
}

std::string fontProblem(const std::string& fullPath) {
    std::string why;
    const std::string data = readWhole(fullPath, why);
    if (!why.empty()) return why;
    return fontBytesProblem(data);
}

std::string fontBytesProblem(const std::string& data) {
    std::size_t cmapAt = 0, cmapLength = 0;
    std::string why = checkTables(data, cmapAt, cmapLength);
    if (!why.empty()) return why;
    return missingLetter(data, cmapAt, cmapLength);
}

}  // namespace eng

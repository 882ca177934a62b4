// Whether a TrueType font file can draw the game's text: SDL_ttf opens a
// cut or damaged file often enough and then draws nothing or garbage, so
// the file's own table checksums are verified before it is tried.
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "eng/Desktop.h"

namespace eng {

namespace {

constexpr std::size_t kMaxFontFile = 64u << 20;

// Big-endian read with no bounds check, so the caller must ensure that at + 3 lies inside d. The
// cast to unsigned char matters where char is signed: a byte of 0x80 would otherwise widen to
// 0xFFFFFF80 and set all the higher bits.
std::uint32_t be32(const std::string& d, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3]));
}

// The sum of a table as big-endian 32-bit words, the last one zero-padded.
std::uint32_t tableSum(const std::string& d, std::size_t offset, std::size_t length) {
    // Unsigned, so the sum wraps modulo 2^32, as the stored checksums do.
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            // The shift also runs for bytes past the end, which supplies the zero padding. With
            // length 5 the second word is the fifth byte shifted left by 24, and nothing of the
            // table behind it is read.
            word <<= 8;
            if (i + k < length) word |= static_cast<unsigned char>(d[offset + i + k]);
        }
        sum += word;
    }
    return sum;
}

// Reports failure through why, which must come in empty: any text left in it at the end clears the
// data.
std::string readWhole(const std::string& path, std::string& why) {
    std::string data;
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here, before fstat can
    // reject it.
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
            // One read may return fewer bytes than asked, so the loop continues from got. A return
            // of 0 before the buffer is full means the file shrank after fstat.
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

// The table directory: every table inside the file and matching its
// checksum ("head" is summed with its checksum adjustment as zero).
std::string checkTables(const std::string& d) {
    if (d.size() < 12) return "too short to be a font";
    const std::uint32_t version = be32(d, 0);
    if (version != 0x00010000 && version != 0x74727565 /* true */ &&
        version != 0x4F54544F /* OTTO */)
        return "not a TrueType or OpenType font";
    const std::size_t tables = static_cast<std::size_t>(static_cast<unsigned char>(d[4])) << 8 |
                               static_cast<unsigned char>(d[5]);
    // Each directory record takes 16 bytes after the 12-byte header, so 10 tables need 172 bytes.
    // Once this holds, the record reads in the loop below stay inside d.
    if (tables == 0 || 12 + 16 * tables > d.size()) return "cut short (its table directory)";
    bool cmap = false, outlines = false;
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t rec = 12 + 16 * t;
        const std::string tag = d.substr(rec, 4);
        const std::uint32_t sum = be32(d, rec + 4);
        const std::size_t offset = be32(d, rec + 8), length = be32(d, rec + 12);
        // The first test keeps d.size() - offset from wrapping. Adding offset and length instead
        // could overflow where size_t has 32 bits.
        if (offset > d.size() || length > d.size() - offset)
            return "cut short (table '" + tag + "' lies past its end)";
        std::uint32_t actual = tableSum(d, offset, length);
        if (tag == "head") {
            if (length < 12) return "damaged (table 'head' too short)";
            // Taking the stored word off the sum gives the same result, modulo 2^32, as summing
            // with that word zero. The length test above keeps bytes 8 to 11 within the table.
            actual -= be32(d, offset + 8);
        }
        if (actual != sum) return "damaged (table '" + tag + "' does not match its checksum)";
        cmap |= tag == "cmap";
        // Tags are four bytes long, hence the trailing space in "CFF ". Either kind of outline
        // will do.
        outlines |= tag == "glyf" || tag == "CFF ";
    }
    if (!cmap || !outlines) return "not a font with letters (no character map or outlines)";
    return {};
}

}  // namespace

// Returns an empty string for a usable font, otherwise the reason as text for a message. SDL_ttf
// gets the file only after the checksums have passed.
std::string fontProblem(const std::string& fullPath) {
    std::string why;
    const std::string data = readWhole(fullPath, why);
    if (!why.empty()) return why;
    why = checkTables(data);
    if (!why.empty()) return why;
    // TTF_Init counts its callers: this one is undone below.
    if (TTF_Init() != 0) return std::string("no font library: ") + TTF_GetError();
    TTF_Font* f = TTF_OpenFont(fullPath.c_str(), 24);
    if (!f) {
        why = std::string("cannot be opened: ") + TTF_GetError();
    } else {
        const char* needed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        // The loop ends at the first missing character because why is then no longer empty. It
        // does not return from here, so the font is still closed and TTF_Quit still balances
        // TTF_Init.
        for (const char* c = needed; *c && why.empty(); ++c)
            if (!TTF_GlyphIsProvided32(f, static_cast<Uint32>(*c)))
                why = std::string("has no letter '") + *c + "'";
        TTF_CloseFont(f);
    }
    TTF_Quit();
    return why;
}

}  // namespace eng

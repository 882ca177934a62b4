/*
 * Looks at a sound file the first time it is asked for and logs a line when it finds a problem,
 * then passes the call on to recorder_ whatever the result. check() resolves the path, and
 * soundFileProblem() judges the file by its size and its first 64 KiB, using mpegFrameLength() to
 * recognise MP3 frames. No sound is decoded: the container's mark, or one frame header and its
 * length, decides.
 */
#include "headless/CheckedAudio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "eng/Assets.h"
#include "eng/Log.h"

namespace eng {

namespace {

// Length in bytes of the MPEG audio frame whose header is at p, or 0 when
// these four bytes are no frame header.
std::size_t mpegFrameLength(const unsigned char* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    // The header stores the layer backwards: 3 means layer I, 1 means layer III, and the reserved
    // 0 becomes 4.
    const int layer = 4 - ((p[1] >> 1) & 3);
    const int bitrateIndex = p[2] >> 4, rateIndex = (p[2] >> 2) & 3, padding = (p[2] >> 1) & 1;
    // Reserved values have to go before the tables are read: bitrate index 15 lies outside its
    // row, and version 1 has no rates. Index 0 is the free bitrate, from which no length can be
    // computed.
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static const int kbps[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2, II and III
    };
    static const int rates[4][3] = {
        {11025, 12000, 8000}, {}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    const bool v1 = version == 3;
    const int row = v1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const long bitrate = kbps[row][bitrateIndex] * 1000L;
    const long rate = rates[version][rateIndex];
    if (layer == 1) return static_cast<std::size_t>((12 * bitrate / rate + padding) * 4);
    const long perFrame = layer == 3 && !v1 ? 72 : 144;
    // FF FB 90 00 is MPEG-1 layer III at 128 kbit/s and 44100 Hz without padding: 144 * 128000 /
    // 44100 gives 417 bytes.
    return static_cast<std::size_t>(perFrame * bitrate / rate + padding);
}

}  // namespace

std::string soundFileProblem(const std::string& fullPath) {
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here before fstat() could
    // show that it is no regular file.
    int fd = ::open(fullPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct stat st {};
    std::string head(65536, '\0');
    ssize_t n = -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, head.data(), head.size());
    ::close(fd);
    if (n < 0) return S_ISREG(st.st_mode) ? std::strerror(errno) : "not a regular file";
    const auto size = static_cast<std::size_t>(st.st_size);
    head.resize(static_cast<std::size_t>(n));
    if (head.empty()) return "empty";
    if (head.size() >= 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0)
        return {};
    if (head.compare(0, 4, "OggS") == 0) return {};
    // MP3: an optional ID3v2 tag, then the first frame, which must be whole.
    std::size_t at = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(head.data());
    if (head.size() >= 10 && head.compare(0, 3, "ID3") == 0) {
        // Each size byte carries seven bits: 00 00 02 01 is 2 * 128 + 1 = 257, and with the tag's
        // own 10-byte header the search starts at 267.
        at = 10 + (static_cast<std::size_t>(b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 |
                   (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
        if (b[5] & 0x10) at += 10;  // a footer
        if (at >= size) return "cut short (only its tag is there)";
    }
    for (std::size_t i = at; i + 4 <= head.size() && i < at + 4096; ++i)
        if (std::size_t len = mpegFrameLength(b + i)) {
            // Compared with the size of the file, not of the block read, since a frame may run
            // past the block.
            if (i + len > size) return "cut short (its first frame is not whole)";
            return {};
        }
    return at >= head.size() ? "cut short" : "no sound frames found";
}

void CheckedAudio::check(const std::string& relPath, const char* what) {
    // The path is noted before the check, so a broken effect played many times is logged only
    // once.
    if (!checked_.insert(relPath).second) return;
    auto full = Assets::resolve(relPath);
    if (!full) return;  // refused: Assets logged it
    std::string why = soundFileProblem(*full);
    if (!why.empty())
        log("audio: cannot load %s %s (%s); silent", what, relPath.c_str(), why.c_str());
}

void CheckedAudio::playBackgroundMusic(const std::string& relPath, bool loop) {
    check(relPath, "music");
    recorder_.playBackgroundMusic(relPath, loop);
}

void CheckedAudio::stopBackgroundMusic(bool releaseData) {
    recorder_.stopBackgroundMusic(releaseData);
}

bool CheckedAudio::isBackgroundMusicPlaying() const {
    return recorder_.isBackgroundMusicPlaying();
}

unsigned CheckedAudio::playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                                  float gain) {
    check(relPath, "effect");
    return recorder_.playEffect(relPath, loop, pitch, pan, gain);
}

void CheckedAudio::stopAllEffects() {
    recorder_.stopAllEffects();
}

}  // namespace eng

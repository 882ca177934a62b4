#include "sdl/WindowPlacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace eng::window {

namespace {

// With these limits x + w of a box read from the file is at most 1,100,000, well inside an int.
constexpr int kMaxCoordinate = 1'000'000;
constexpr int kMaxSide = 100'000;
constexpr std::size_t kMaxFile = 4096;  // far more than the file ever holds

// Sides of 100,000 give an area of 10^10, too big for a 32-bit int; boxes that only touch count as
// 0.
long long overlap(const Box& a, const Box& b) {
    const long long w = std::min<long long>(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min<long long>(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

Box centred(int w, int h, const Box& on) {
    return Box{on.x + (on.w - w) / 2, on.y + (on.h - h) / 2, w, h};
}

// The whole text must be the number: "12px" fails, and `out` then keeps its value.
bool readInt(std::string_view text, int lo, int hi, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

// A usable side of 0 sets no limit. Design 800 x 600 gives 200 x 150; on a display 100 wide that
// becomes 100 x 75.
Box minimumSize(Size design, const Box& usable) {
    const double ratio = design.width / design.height;
    int h = static_cast<int>(std::lround(design.height / 4));
    if (usable.h > 0) h = std::min(h, usable.h);
    int w = static_cast<int>(std::lround(h * ratio));
    if (usable.w > 0 && w > usable.w) {
        w = usable.w;
        h = static_cast<int>(std::lround(w / ratio));
    }
    return Box{0, 0, std::max(w, 1), std::max(h, 1)};
}

// Height leads, width only corrects it: design 600 x 800 on 1000 x 1000 gives 675 x 900 at (162,
// 50).
Box firstWindow(const Box& usable, Size design) {
    const double ratio = design.width / design.height;
    int h = static_cast<int>(std::floor(usable.h * kShare));
    int w = static_cast<int>(std::lround(h * ratio));
    const int widest = static_cast<int>(std::floor(usable.w * kShare));
    if (w > widest) {
        w = widest;
        h = static_cast<int>(std::lround(w / ratio));
    }
    const Box least = minimumSize(design, usable);
    return centred(std::max(w, least.w), std::max(h, least.h), usable);
}

Box restore(const Box& remembered, const std::vector<Box>& usable, Size design) {
    if (usable.empty()) return remembered;
    std::size_t best = 0;
    long long most = 0;
    for (std::size_t i = 0; i < usable.size(); ++i) {
        // Strictly greater, so on a tie the earlier display wins.
        if (long long a = overlap(remembered, usable[i]); a > most) {
            most = a;
            best = i;
        }
    }
    if (most == 0) return firstWindow(usable.front(), design);
    const Box& u = usable[best];
    const Box least = minimumSize(design, u);
    Box b = remembered;
    // Size before position, since the position limits use the final size. The inner max keeps
    // clamp's upper bound from falling below its lower one, which would be undefined.
    b.w = std::clamp(b.w, least.w, std::max(least.w, u.w));
    b.h = std::clamp(b.h, least.h, std::max(least.h, u.h));
    b.x = std::clamp(b.x, u.x, std::max(u.x, u.x + u.w - b.w));
    b.y = std::clamp(b.y, u.y, std::max(u.y, u.y + u.h - b.h));
    return b;
}

std::string toText(const Placement& p) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "x %d\ny %d\nwidth %d\nheight %d\nfullscreen %d\n", p.box.x,
                  p.box.y, p.box.w, p.box.h, p.fullscreen ? 1 : 0);
    return std::string("# the window as it was left\n") + buf;
}

std::optional<Placement> fromText(std::string_view text) {
    Placement p;
    bool seen[4] = {};
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // Without the npos test, npos + 1 wraps to 0 and the last line would be read forever.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, space), value = line.substr(space + 1);
        struct Field {
            const char* name;
            int* out;
            int lo, hi;
        };
        int fullscreen = 0;
        const Field fields[] = {{"x", &p.box.x, -kMaxCoordinate, kMaxCoordinate},
                                {"y", &p.box.y, -kMaxCoordinate, kMaxCoordinate},
                                {"width", &p.box.w, 1, kMaxSide},
                                {"height", &p.box.h, 1, kMaxSide},
                                {"fullscreen", &fullscreen, 0, 1}};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            const Field& f = fields[i];
            // A bad value leaves an earlier good one standing; of repeated good ones the last
            // wins.
            if (key != f.name || !readInt(value, f.lo, f.hi, *f.out)) continue;
            if (i < 4) seen[i] = true;
            if (f.out == &fullscreen) p.fullscreen = fullscreen == 1;
        }
    }
    // Only the box is required; a missing fullscreen line means windowed.
    if (!(seen[0] && seen[1] && seen[2] && seen[3])) return std::nullopt;
    return p;
}

std::optional<Placement> load(const std::string& path) {
    // O_NONBLOCK keeps a FIFO at this path from hanging the open; fstat then turns away whatever
    // is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string text;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        text.resize(kMaxFile);
        const ssize_t n = ::read(fd, text.data(), text.size());
        text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    ::close(fd);
    return fromText(text);
}

std::string save(const std::string& path, const Placement& p) {
    // As the settings store writes its file: temporaries of earlier runs
    // (ours, as the data folder is) go first, then a new file of a name of
    // its own is renamed over the old one.
    const std::filesystem::path file(path);
    const std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
    const std::string prefix = file.filename().string() + ".tmp";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (std::string_view(e->d_name).substr(0, prefix.size()) != prefix) continue;
            struct stat st {};
            if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
                ::unlinkat(::dirfd(d), e->d_name, 0);
        }
        ::closedir(d);
    }
    std::string tmp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return "cannot write in \"" + dir + "\": " + std::strerror(errno);
    const std::string text = toText(p);
    int err = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : EIO;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
    if (!err) return {};
    ::unlink(tmp.c_str());
    return "cannot replace \"" + path + "\": " + std::strerror(err);
}

}  // namespace eng::window

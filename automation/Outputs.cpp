#include "Outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "AutomationScript.h"
#include "app/AppDelegate.h"
#include "eng/Startup.h"

namespace automation {

namespace {

namespace fs = std::filesystem;

// The name of the settings store's lock file, which marks a game data
// folder whichever copy of the game made it.
std::string lockName() {
    return AppDelegate::config().settingsFile + ".lock";
}

// `path` with links resolved as far as it exists, the rest as written.
fs::path realPath(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    fs::path real = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : real;
}

bool isOrIsInside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// Empty and "." parts are dropped: "a//./b.png" gives "a" and "b.png".
std::vector<std::string> components(std::string_view path) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") out.emplace_back(part);
        start = end + 1;
    }
    return out;
}

// write() may take only part of the bytes, so the loop goes on with the rest and retries after a
// signal. A return of 0 sets no errno, so EIO is put there for the caller to report.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

OutputFolder::~OutputFolder() {
    if (dir_ >= 0) ::close(dir_);
}

std::vector<std::string> gameDataFolders(const std::string& runDataDir) {
    std::vector<std::string> out{runDataDir};
    std::string player = eng::userDataDir(AppDelegate::config().dataFolderName);
    if (player != runDataDir) out.push_back(player);
    return out;
}

std::string dataFolderProblem(const std::string& what, const std::string& path,
                              const std::vector<std::string>& folders) {
    const fs::path real = realPath(path);
    auto refused = [&](const std::string& folder, bool same) {
        return what +
               (same ? " is the game data folder \"" : " is inside the game data folder \"") +
               folder + "\", whose files only the game writes";
    };
    for (const std::string& folder : folders) {
        const fs::path f = realPath(folder);
        if (isOrIsInside(real, f)) return refused(folder, real == f);
    }
    // Any copy's folder, wherever it is: the lock file marks it.
    const std::string lock = lockName();
    for (fs::path at = real;; at = at.parent_path()) {
        struct stat st {};
        if (::lstat((at / lock).c_str(), &st) == 0) return refused(at.string(), at == real);
        if (at == at.parent_path()) break;
    }
    return {};
}

bool OutputFolder::open(const std::string& dir, const std::vector<std::string>& dataDirs,
                        std::string& why) {
    // The folder itself is the user's word, so a link to it is fine.
    dir_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) {
        why = "--output-dir \"" + dir + "\": " + std::strerror(errno);
        return false;
    }
    dataDirs_ = dataDirs;
    return true;
}

std::string OutputFolder::folderProblem(int fd) const {
    struct stat here {};
    if (::fstat(fd, &here) != 0) return std::strerror(errno);
    for (const std::string& d : dataDirs_) {
        struct stat st {};
        if (::stat(d.c_str(), &st) == 0 && st.st_dev == here.st_dev && st.st_ino == here.st_ino)
            return "it is in the data folder, whose files only the game writes";
    }
    struct stat st {};
    if (::fstatat(fd, lockName().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return "it is in a game data folder, whose files only the game writes";
    return {};
}

std::string OutputFolder::write(const std::string& path, std::string_view bytes) const {
    if (std::string why = outputPathProblem(path); !why.empty()) return why;
    if (dir_ < 0) return "no output folder (--output-dir) was named";
    std::vector<std::string> parts = components(path);
    const std::string name = parts.back();
    parts.pop_back();

    int at = ::fcntl(dir_, F_DUPFD_CLOEXEC, 0);
    if (at < 0) return std::strerror(errno);
    auto fail = [&](std::string why) {
        ::close(at);
        return why;
    };
    struct stat st {};
    // Every folder on the way: a data folder's subfolder is still its own.
    if (std::string why = folderProblem(at); !why.empty()) return fail(why);
    for (const std::string& part : parts) {
        if (::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return fail("\"" + part + "\" is a link, and outputs never go through one");
        int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return fail("\"" + part + "\": " + std::strerror(errno));
        ::close(at);
        at = next;
        if (std::string why = folderProblem(at); !why.empty()) return fail(why);
    }
    if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return fail("it is a link, and outputs never go through one");
        if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    }

    // A new file of our own beside the target, then one rename.
    std::string tmp;
    int fd = -1;
    for (int n = 0; fd < 0 && n < 100; ++n) {
        // Of a bounded length: any name the file system takes must work.
        tmp = ".brainvale-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
        fd = ::openat(at, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(std::strerror(errno));
    int err = writeAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::renameat(at, tmp.c_str(), at, name.c_str()) != 0) err = errno;
    if (err) {
        ::unlinkat(at, tmp.c_str(), 0);
        return fail(std::strerror(err));
    }
    ::close(at);
    return {};
}

std::string writeStdout(std::string_view bytes) {
    // fwrite may only fill the buffer, so the flush is needed to bring a write error out.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0 || std::ferror(stdout))
        return std::strerror(errno);
    return {};
}

}  // namespace automation

/*
 * Writes output files below one folder, which open() holds as a descriptor. write() walks from
 * that descriptor one path component at a time, refusing links, then fills a temporary file and
 * renames it onto the target. Failures come back as text, and an empty string means success.
 */
#include "Outputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "AutomationScript.h"

namespace automation {

namespace {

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

bool OutputFolder::open(const std::string& dir, const std::string& dataDir, std::string& why) {
    // The folder itself is the user's word, so a link to it is fine.
    dir_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_ < 0) {
        why = "--output-dir \"" + dir + "\": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Remembered by device and inode, so the folder is recognised under any spelling of its path.
    if (::stat(dataDir.c_str(), &st) == 0) {
        haveData_ = true;
        dataDev_ = st.st_dev;
        dataIno_ = st.st_ino;
    }
    return true;
}

std::string OutputFolder::write(const std::string& path, std::string_view bytes) const {
    if (std::string why = outputPathProblem(path); !why.empty()) return why;
    if (dir_ < 0) return "no output folder (--output-dir) was named";
    std::vector<std::string> parts = components(path);
    const std::string name = parts.back();
    parts.pop_back();

    // A duplicate, because the walk closes each folder as it leaves it and dir_ must stay open for
    // the next write.
    int at = ::fcntl(dir_, F_DUPFD_CLOEXEC, 0);
    if (at < 0) return std::strerror(errno);
    // The reason is built before the call, so close() cannot change the errno it reports.
    auto fail = [&](std::string why) {
        ::close(at);
        return why;
    };
    struct stat st {};
    // Folders on the way must already exist; none is created. The link check gives a clear
    // message, and O_NOFOLLOW still refuses a link put there after it.
    for (const std::string& part : parts) {
        if (::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            return fail("\"" + part + "\" is a link, and outputs never go through one");
        int next = ::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return fail("\"" + part + "\": " + std::strerror(errno));
        ::close(at);
        at = next;
    }
    if (::fstatat(at, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return fail("it is a link, and outputs never go through one");
        if (S_ISDIR(st.st_mode)) return fail("it is a folder");
    }
    if (haveData_ && ::fstat(at, &st) == 0 && st.st_dev == dataDev_ && st.st_ino == dataIno_)
        return fail("it is in the data folder, whose files only the game writes");

    // A new file of our own beside the target, then one rename.
    std::string tmp;
    int fd = -1;
    // O_EXCL never opens an existing file, so a name already taken moves on to the next number, up
    // to 100 tries; any other error ends the loop.
    for (int n = 0; fd < 0 && n < 100; ++n) {
        tmp = "." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
        fd = ::openat(at, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(std::strerror(errno));
    // The first error is kept, since the later close and unlink may overwrite errno. close() is
    // checked because it can report a write that failed late.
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

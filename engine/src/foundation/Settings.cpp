#include "eng/Settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <type_traits>

#include "eng/Log.h"
#include "eng/Numbers.h"

namespace eng {

// File layout, one record per line:
//   <header: the application's name for the format>
//   b <key> 0|1   /   i <key> <int>   /   d <key> <double>
//   end <records> <fnv-1a 64 of every byte before this line, hex>
// Keys are percent-escaped so they never contain spaces or line breaks.

namespace {

std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string escapeKey(const std::string& k) {
    std::string out;
    for (unsigned char c : k) {
        if (c <= 0x20 || c == 0x7f || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::string> unescapeKey(std::string_view k) {
    std::string out;
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (k[i] != '%') {
            out += k[i];
            continue;
        }
        if (i + 2 >= k.size()) return std::nullopt;
        unsigned v = 0;
        auto r = std::from_chars(k.data() + i + 1, k.data() + i + 3, v, 16);
        if (r.ec != std::errc() || r.ptr != k.data() + i + 3) return std::nullopt;
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

template <class T>
bool parseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = fromChars(s.data(), s.data() + s.size(), out);
    else
        r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// What reading one of the store's files found.
struct FileRead {
    enum class Status { Read, Missing, Unreadable } status = Status::Missing;
    std::string data;  // Read
    std::string why;   // Unreadable
};

// Only "no such file" is missing; anything else that keeps the bytes from
// us (a special file, a size no save has, an I/O error) is unreadable, and
// such a file must be left alone. Never blocks: a FIFO is refused, not
// waited on.
FileRead readFile(const std::string& path) {
    FileRead r;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            r.status = FileRead::Status::Unreadable;
            r.why = std::strerror(errno);
        }
        return r;
    }
    r.status = FileRead::Status::Unreadable;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.why = std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.why = "not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > Settings::kMaxFileSize) {
        r.why = "larger than " + std::to_string(Settings::kMaxFileSize) + " bytes";
    } else {
        char buf[16384];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.why = std::strerror(errno);
                break;
            }
            if (n == 0) {
                r.status = FileRead::Status::Read;
                break;
            }
            r.data.append(buf, static_cast<std::size_t>(n));
            if (r.data.size() > Settings::kMaxFileSize) {  // it grew meanwhile
                r.why = "larger than " + std::to_string(Settings::kMaxFileSize) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    if (r.status != FileRead::Status::Read) r.data.clear();
    return r;
}

std::string folderOf(const std::string& filePath) {
    std::string dir = std::filesystem::path(filePath).parent_path().string();
    return dir.empty() ? "." : dir;
}

bool writeAll(int fd, const std::string& data) {
    std::size_t off = 0;
    while (off < data.size()) {
        ssize_t n = ::write(fd, data.data() + off, data.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        off += static_cast<std::size_t>(n);
    }
    return true;
}

bool syncDir(const std::string& filePath) {
    int fd = ::open(folderOf(filePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Writes a new file, never through a link or over an existing file.
bool writeNew(const std::string& path, const std::string& data) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok) ::unlink(path.c_str());
    return ok;
}

// Keeps the bytes of a damaged file beside it, under the first free name
// (or the one that holds these bytes already). Empty when no copy could be
// made.
std::string keepDamaged(const std::string& filePath, const std::string& data) {
    for (int n = 0; n < 10; ++n) {
        std::string name = filePath + ".damaged" + (n ? "." + std::to_string(n) : "");
        if (writeNew(name, data)) {
            syncDir(filePath);
            return name;
        }
        if (errno != EEXIST) return {};
        FileRead old = readFile(name);
        if (old.status == FileRead::Status::Read && old.data == data) return name;
    }
    return {};
}

// Whether a new file can be made at `path` (made and removed again); errno
// says why not. Only the lock's holder uses the name.
bool canCreate(const std::string& path) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(path.c_str());
    return true;
}

// The process that holds a lock file, as it wrote itself there.
std::string holderOf(int fd) {
    char buf[32] = {};
    ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return {};
    std::string pid(buf, static_cast<std::size_t>(n));
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    return pid;
}

}  // namespace

std::string Settings::serialize(const std::map<std::string, Value>& values,
                                const std::string& header) {
    std::string body = header + "\n";
    for (const auto& [key, v] : values) {
        char buf[64];
        switch (v.type) {
            case Value::Type::Bool:
                std::snprintf(buf, sizeof buf, "%d", v.b ? 1 : 0);
                break;
            case Value::Type::Int:
                std::snprintf(buf, sizeof buf, "%d", v.i);
                break;
            case Value::Type::Double:
                std::snprintf(buf, sizeof buf, "%.17g", v.d);
                break;
        }
        const char* tag = v.type == Value::Type::Bool  ? "b"
                          : v.type == Value::Type::Int ? "i"
                                                       : "d";
        body += std::string(tag) + " " + escapeKey(key) + " " + buf + "\n";
    }
    char end[64];
    std::snprintf(end, sizeof end, "end %zu %016llx\n", values.size(),
                  static_cast<unsigned long long>(fnv1a(body)));
    return body + end;
}

std::optional<std::map<std::string, Settings::Value>> Settings::parse(const std::string& text,
                                                                      const std::string& header) {
    std::map<std::string, Value> values;
    std::string_view rest(text);
    std::size_t consumed = 0, records = 0;
    bool first = true;
    while (!rest.empty()) {
        std::size_t nl = rest.find('\n');
        if (nl == std::string_view::npos) return std::nullopt;  // torn last line
        std::string_view line = rest.substr(0, nl);
        rest.remove_prefix(nl + 1);
        if (first) {
            if (line != header) return std::nullopt;
            first = false;
            consumed += nl + 1;
            continue;
        }
        std::size_t s1 = line.find(' ');
        std::size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
        if (s2 == std::string_view::npos || line.find(' ', s2 + 1) != std::string_view::npos)
            return std::nullopt;
        std::string_view tag = line.substr(0, s1);
        std::string_view a = line.substr(s1 + 1, s2 - s1 - 1);
        std::string_view b = line.substr(s2 + 1);
        if (tag == "end") {
            std::size_t n = 0;
            std::uint64_t sum = 0;
            if (!parseNumber(a, n) || b.size() != 16) return std::nullopt;
            auto r = std::from_chars(b.data(), b.data() + b.size(), sum, 16);
            if (r.ec != std::errc() || r.ptr != b.data() + b.size()) return std::nullopt;
            if (!rest.empty() || n != records) return std::nullopt;
            if (sum != fnv1a(std::string_view(text).substr(0, consumed))) return std::nullopt;
            return values;
        }
        auto key = unescapeKey(a);
        if (!key || values.count(*key)) return std::nullopt;
        Value v;
        if (tag == "b") {
            if (b != "0" && b != "1") return std::nullopt;
            v.type = Value::Type::Bool;
            v.b = b == "1";
        } else if (tag == "i") {
            v.type = Value::Type::Int;
            if (!parseNumber(b, v.i)) return std::nullopt;
        } else if (tag == "d") {
            v.type = Value::Type::Double;
            if (!parseNumber(b, v.d)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        values.emplace(std::move(*key), v);
        ++records;
        consumed += nl + 1;
    }
    return std::nullopt;  // no end line: truncated
}

Settings* Settings::getInstance() {
    static Settings* s = new Settings();
    return s;
}

void Settings::release() {
    // Closing is enough: the lock belongs to the open file, and a forked
    // child that lets go of its copy must not unlock its parent.
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
    lockPath_.clear();
}

bool Settings::lock(const std::string& filePath, std::string& why) {
    bool busy = false;
    return lock(filePath, why, busy);
}

bool Settings::lock(const std::string& filePath, std::string& why, bool& busy) {
    busy = false;
    const std::string dir = folderOf(filePath);
    const std::string lockPath = filePath + ".lock";
    if (lockFd_ >= 0 && lockPath == lockPath_) {
        // Still ours, unless the folder was emptied and the name reused.
        struct stat held {};
        struct stat now {};
        if (::fstat(lockFd_, &held) == 0 && ::stat(lockPath.c_str(), &now) == 0 &&
            held.st_dev == now.st_dev && held.st_ino == now.st_ino)
            return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a failure shows below
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "the data folder \"" + dir + "\" is not a folder";
        return false;
    }
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        why = (errno == EACCES || errno == EROFS || errno == EPERM
                   ? "the data folder \"" + dir + "\" cannot be written: "
                   : "cannot use the data folder \"" + dir + "\": ") +
              std::strerror(errno);
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "cannot use the data folder \"" + dir + "\": \"" + lockPath +
              "\" is not a regular file";
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            busy = true;
            std::string pid = holderOf(fd);
            why = "the data folder \"" + dir + "\" is in use by another copy of the game" +
                  (pid.empty() ? std::string() : " (process " + pid + ")");
        } else {
            why = "cannot lock the data folder \"" + dir + "\": " + std::strerror(errno);
        }
        ::close(fd);
        return false;
    }
    // A lock file left by an earlier run opens even where nothing can be
    // written any more; the saves would then fail one by one, unseen.
    if (std::string probe = filePath + ".tmp-probe"; !canCreate(probe)) {
        why = "the data folder \"" + dir + "\" cannot be written: " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    release();
    char pid[32];
    int n = std::snprintf(pid, sizeof pid, "%ld\n", static_cast<long>(::getpid()));
    // Only for the message of a second process; failing costs just that.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid, static_cast<std::size_t>(n), 0) != n) {
    }
    lockFd_ = fd;
    lockPath_ = lockPath;
    return true;
}

// Temporary files of writers killed before their rename. Only the holder
// of the lock writes them, so every one left is stale.
void Settings::removeStaleTemporaries() const {
    const std::filesystem::path file(path_);
    const std::string prefix = file.filename().string() + ".tmp";
    DIR* d = ::opendir(folderOf(path_).c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (name.substr(0, prefix.size()) != prefix) continue;
        if (name.size() != prefix.size() && name[prefix.size()] != '-') continue;
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

void Settings::warnOnce(bool& warned, const std::string& line) {
    if (warned) return;
    warned = true;
    log("%s", line.c_str());
}

void Settings::notice(const std::string& text) const {
    if (noticeSink_) noticeSink_(text);
}

void Settings::saveFailed(const std::string& reason, const std::string& detail) {
    if (saveFailing_) return;
    saveFailing_ = true;
    log("settings: Progress cannot be saved: %s (%s)", reason.c_str(), detail.c_str());
    notice("Progress cannot be saved: " + reason);
}

bool Settings::stillHolding() {
    struct stat held {};
    struct stat now {};
    if (lockFd_ >= 0 && ::fstat(lockFd_, &held) == 0 && ::stat(lockPath_.c_str(), &now) == 0 &&
        held.st_dev == now.st_dev && held.st_ino == now.st_ino)
        return true;
    // The lock file was removed or replaced, so a second copy may have come
    // in. Unless it saved (or holds the folder now), the lock is ours again.
    // A save that is gone (the folder emptied) is no other copy's: saving
    // makes the file.
    const FileRead disk = readFile(path_);
    const bool unchanged =
        disk.status == FileRead::Status::Missing ||
        (disk.status == FileRead::Status::Read && diskBytes_ && disk.data == *diskBytes_);
    const std::string lockFile = lockPath_;
    std::string why;
    bool busy = false;
    if (unchanged && lock(path_, why, busy)) {
        log("settings: the lock file \"%s\" was removed or replaced; this copy holds a new one",
            lockFile.c_str());
        return true;
    }
    saving_ = false;
    const std::string reason = !unchanged ? "another copy of the game has saved in its folder"
                               : busy     ? "another copy of the game uses its folder"
                                          : why;
    log("settings: Progress cannot be saved: %s (\"%s\" is no longer this copy's lock); nothing "
        "more is saved this session%s",
        reason.c_str(), lockFile.c_str(),
        unchanged && !busy ? "" : ", so as not to overwrite the other copy's progress");
    notice("Progress cannot be saved: " + reason);
    return false;
}

void Settings::close() {
    path_.clear();
    values_.clear();
    diskGood_ = false;
    saving_ = false;
    release();
}

bool Settings::open(const std::string& filePath, const std::string& header) {
    path_ = filePath;
    header_ = header;
    values_.clear();
    diskGood_ = false;
    saving_ = false;
    keepBackup_ = true;
    saveFailing_ = backupWarned_ = false;
    diskBytes_.reset();
    std::string why;
    if (!lock(filePath, why)) {
        log("settings: %s; nothing is loaded or saved", why.c_str());
        return false;
    }
    removeStaleTemporaries();

    const char* file = filePath.c_str();
    FileRead main = readFile(filePath);
    if (main.status == FileRead::Status::Read) diskBytes_ = main.data;
    std::optional<std::map<std::string, Value>> loaded;
    if (main.status == FileRead::Status::Read) loaded = parse(main.data, header_);
    if (loaded) {
        values_ = std::move(*loaded);
        diskGood_ = saving_ = true;
        return true;
    }
    const std::string bak = filePath + ".bak";
    FileRead backup = readFile(bak);
    std::optional<std::map<std::string, Value>> restored;
    if (backup.status == FileRead::Status::Read) restored = parse(backup.data, header_);
    // A backup we cannot read is not ours to replace either.
    keepBackup_ = backup.status != FileRead::Status::Unreadable;
    if (restored) values_ = std::move(*restored);

    if (main.status == FileRead::Status::Unreadable) {
        log("settings: cannot read \"%s\" (%s); it is kept as it is, %s, and nothing is saved "
            "this session",
            file, main.why.c_str(),
            restored ? "the backup copy is used" : "the game starts from defaults");
        notice("Progress cannot be saved: the saved game cannot be read (" + main.why + ")");
        return true;
    }
    if (restored) {
        log("settings: \"%s\" %s; using the backup copy", file,
            main.status == FileRead::Status::Read ? "is damaged" : "is missing");
        saving_ = true;
        return true;
    }
    // Nothing usable: the damaged copy (the file, else its backup) is kept
    // before a flush can replace it.
    const FileRead* damaged = main.status == FileRead::Status::Read     ? &main
                              : backup.status == FileRead::Status::Read ? &backup
                                                                        : nullptr;
    if (damaged) {
        std::string kept = keepDamaged(filePath, damaged->data);
        const char* which = damaged == &main ? "is damaged" : "is missing and its backup damaged";
        if (kept.empty()) {
            log("settings: \"%s\" %s and no copy of it could be kept; starting from defaults, "
                "nothing is saved this session",
                file, which);
            notice("Progress cannot be saved: the damaged saved game could not be set aside");
            return true;
        }
        log("settings: \"%s\" %s and there is no good backup; starting from defaults, the "
            "damaged copy is kept as \"%s\"",
            file, which, kept.c_str());
        notice("The saved game was damaged: a new game starts, and the damaged one is kept as " +
               std::filesystem::path(kept).filename().string());
    } else if (backup.status == FileRead::Status::Unreadable) {
        log("settings: \"%s\" is missing and its backup cannot be read (%s); starting from "
            "defaults, the backup is kept as it is",
            file, backup.why.c_str());
    }
    saving_ = true;
    return true;
}

namespace {
std::optional<Settings::Value> lookup(const std::map<std::string, Settings::Value>& m,
                                      const std::string& key) {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
}
}  // namespace

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto v = lookup(values_, key);
    if (!v) return defaultValue;
    switch (v->type) {
        case Value::Type::Bool:
            return v->b;
        case Value::Type::Int:
            return v->i != 0;
        case Value::Type::Double:
            return v->d != 0.0;
    }
    return defaultValue;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto v = lookup(values_, key);
    if (!v) return defaultValue;
    switch (v->type) {
        case Value::Type::Bool:
            return v->b ? 1 : 0;
        case Value::Type::Int:
            return v->i;
        case Value::Type::Double:
            if (!(v->d >= -2147483648.0 && v->d <= 2147483647.0)) return defaultValue;
            return static_cast<int>(v->d);
    }
    return defaultValue;
}

double Settings::getDoubleForKey(const std::string& key, double defaultValue) const {
    auto v = lookup(values_, key);
    if (!v) return defaultValue;
    switch (v->type) {
        case Value::Type::Bool:
            return v->b ? 1.0 : 0.0;
        case Value::Type::Int:
            return v->i;
        case Value::Type::Double:
            return v->d;
    }
    return defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    Value v;
    v.type = Value::Type::Bool;
    v.b = value;
    values_[key] = v;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    Value v;
    v.type = Value::Type::Int;
    v.i = value;
    values_[key] = v;
}

void Settings::setDoubleForKey(const std::string& key, double value) {
    Value v;
    v.type = Value::Type::Double;
    v.d = value;
    values_[key] = v;
}

void Settings::removeKey(const std::string& key) {
    values_.erase(key);
}

void Settings::clear() {
    values_.clear();
}

void Settings::flush() {
    ++flushes_;
    if (path_.empty() || !saving_) return;
    if (!stillHolding()) return;
    const std::string data = serialize(values_, header_);
    const std::string bak = path_ + ".bak";
    const std::string writing = "writing \"" + path_ + "\"";
    // A name of its own, created new: two writers never share one, and a
    // link planted in the folder is never followed.
    std::string tmp = path_ + ".tmp-XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        saveFailed(std::strerror(errno), writing);
        return;
    }
    int err = 0;
    if (!writeAll(fd, data) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) {
        saveFailed(std::strerror(err), writing);
        ::unlink(tmp.c_str());
        return;
    }
    // The file being replaced is the last good state: keep it as the backup.
    // A hard link leaves the real file in place until the rename below.
    if (diskGood_ && keepBackup_) {
        int gone = ::unlink(bak.c_str()) == 0 || errno == ENOENT ? 0 : errno;
        if (::link(path_.c_str(), bak.c_str()) != 0 && ::rename(path_.c_str(), bak.c_str()) != 0) {
            warnOnce(backupWarned_, "settings: cannot keep the backup \"" + bak +
                                        "\": " + std::strerror(gone ? gone : errno) +
                                        "; saving without one");
        }
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        saveFailed(std::strerror(errno), "replacing \"" + path_ + "\"");
        ::unlink(tmp.c_str());
        return;
    }
    // Only a synced folder keeps the rename through a power cut.
    if (syncDir(path_)) ++folderSyncs_;
    diskGood_ = true;
    diskBytes_ = data;
    if (saveFailing_) {
        saveFailing_ = false;
        log("settings: Progress is saved again (\"%s\")", path_.c_str());
        notice("Progress is saved again");
    }
}

}  // namespace eng

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eng/Services.h"

namespace eng {

// File layout, one record per line:
//   brainvale-settings 1
//   b <key> 0|1   /   i <key> <int>   /   d <key> <double>
//   end <records> <fnv-1a 64 of every byte before this line, hex>
// Keys are percent-escaped so they never contain spaces or line breaks.

namespace {
constexpr const char* kMagic = "brainvale-settings 1";

// The start value, the multiplier and the order of the two steps belong to the file format: with
// any of them changed, files already saved would fail their check.
std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// "my key%" becomes "my%20key%25". The percent sign is escaped too, or else unescapeKey() could
// not tell it from an escape. Bytes above 0x7f pass unchanged.
std::string escapeKey(const std::string& k) {
    std::string out;
    for (unsigned char c : k) {
        if (c <= 0x20 || c == 0x7f || c == '%') {
            // Room for the percent sign, two hex digits and the terminator.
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
        // Two characters must follow the percent sign: in "ab%4" i is 2 and the size 4, so the key
        // is refused.
        if (i + 2 >= k.size()) return std::nullopt;
        unsigned v = 0;
        auto r = std::from_chars(k.data() + i + 1, k.data() + i + 3, v, 16);
        // The end pointer matters as well: "%4z" parses as 4 without an error but stops after one
        // digit.
        if (r.ec != std::errc() || r.ptr != k.data() + i + 3) return std::nullopt;
        out += static_cast<char>(v);
        i += 2;
    }
    return out;
}

template <class T>
bool parseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped. A signal is
// no failure.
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

void syncDir(const std::string& filePath) {
    const std::filesystem::path dir = std::filesystem::path(filePath).parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}  // namespace

std::string Settings::serialize(const std::map<std::string, Value>& values) {
    std::string body = std::string(kMagic) + "\n";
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

std::optional<std::map<std::string, Settings::Value>> Settings::parse(const std::string& text) {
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
            if (line != kMagic) return std::nullopt;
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
    // Never destroyed, so static destructors can still use it; the lock goes when the process
    // ends.
    static Settings* s = new Settings();
    return s;
}

void Settings::open(const std::string& filePath) {
    path_ = filePath;
    values_.clear();
    diskGood_ = false;
    std::error_code ec;
    auto parent = std::filesystem::path(filePath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    auto main = readFile(filePath);
    if (main) {
        if (auto v = parse(*main)) {
            values_ = std::move(*v);
            diskGood_ = true;
            return;
        }
    }
    const std::string bak = filePath + ".bak";
    auto backup = readFile(bak);
    std::optional<std::map<std::string, Value>> restored;
    if (backup) restored = parse(*backup);
    if (restored) {
        values_ = std::move(*restored);
        log("settings: \"%s\" %s; using the backup copy", filePath.c_str(),
            main ? "is damaged" : "is missing");
    } else if (main) {
        log("settings: \"%s\" is damaged and there is no good backup; starting from defaults",
            filePath.c_str());
    }
}

namespace {
std::optional<Settings::Value> lookup(const std::map<std::string, Settings::Value>& m,
                                      const std::string& key) {
    auto it = m.find(key);
    if (it == m.end()) return std::nullopt;
    return it->second;
}
}  // namespace

// The getters convert between the stored types instead of failing: a bool read as an int gives 1
// or 0. The default is for a missing key, or for a double that does not fit an int.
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
            // Written as a negation so that NaN, which fails both comparisons, gives the default
            // too. Casting such values to int would be undefined. 3.9 becomes 3, and 3e9 gives the
            // default.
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

// The setters change the map alone and replace the old type along with the value. Nothing reaches
// the disk before flush().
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

// The file stays as it is until the next flush(), which then writes a store without records.
void Settings::clear() {
    values_.clear();
}

void Settings::flush() {
    ++flushes_;
    if (path_.empty()) return;
    const std::string data = serialize(values_);
    const std::string tmp = path_ + ".tmp";
    const std::string bak = path_ + ".bak";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        log("settings: cannot write \"%s\": %s", tmp.c_str(), std::strerror(errno));
        return;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        log("settings: writing \"%s\" failed: %s", tmp.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    // The file being replaced is the last good state: keep it as the backup.
    // A hard link leaves the real file in place until the rename below.
    if (diskGood_) {
        ::unlink(bak.c_str());
        if (::link(path_.c_str(), bak.c_str()) != 0) ::rename(path_.c_str(), bak.c_str());
    }
    if (::rename(tmp.c_str(), path_.c_str()) != 0) {
        log("settings: cannot replace \"%s\": %s", path_.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    syncDir(path_);
    diskGood_ = true;
}

}  // namespace eng

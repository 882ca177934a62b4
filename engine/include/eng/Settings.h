// The settings store: a crash-safe key-value file in the data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace eng {

// A key-value store of bools, ints and doubles kept in one file. Writes go
// to memory; flush() writes the file crash-safely (a temporary file of its
// own, fsync, rename; the replaced file is kept as "<file>.bak"). A torn,
// truncated or garbage file never crashes: loading falls back to the last
// good copy or to empty, with one log line.
//
// One process at a time uses a folder: the store holds an exclusive lock on
// "<file>.lock" for as long as it uses the file (the lock of a killed
// process goes with it). A file that exists but cannot be read (not a
// regular file, too large, a read error) is never written over: the session
// then saves nothing. A damaged file without a good backup is kept as
// "<file>.damaged" before anything replaces it.
class Settings {
public:
    static Settings* getInstance();
    // Takes the lock on the folder of `filePath` (the folder is made here
    // when missing, the one place that makes it), unless this process holds
    // it already. False, with the reason in `why`, when the folder is not a
    // folder, cannot be written, or another process holds it.
    bool lock(const std::string& filePath, std::string& why);
    // Where the file lives and the first line that names its format; locks
    // its folder and loads it. Called by the start-up. False when the folder
    // cannot be locked (one log line says why): nothing is loaded and
    // flush() writes nothing.
    bool open(const std::string& filePath, const std::string& header);
    // Lets go of the file, the lock and what was read.
    void close();
    const std::string& getFilePath() const { return path_; }
    // False when flushes write nothing (the file could not be read, or its
    // folder is not ours).
    bool isSaving() const { return saving_; }

    bool getBoolForKey(const std::string& key, bool defaultValue) const;
    int getIntegerForKey(const std::string& key, int defaultValue) const;
    double getDoubleForKey(const std::string& key, double defaultValue) const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setDoubleForKey(const std::string& key, double value);
    // Forgets one key (in memory, until the next flush).
    void removeKey(const std::string& key);
    void flush();
    std::uint64_t flushCount() const { return flushes_; }

    struct Value {
        enum class Type { Bool, Int, Double } type = Type::Int;
        bool b = false;
        int i = 0;
        double d = 0.0;
    };
    const std::map<std::string, Value>& all() const { return values_; }
    // Forgets everything in memory (not on disk). For tests.
    void clear();

    // The file format, exposed for tests and fuzzing; `header` is its first
    // line.
    static std::string serialize(const std::map<std::string, Value>& values,
                                 const std::string& header);
    // Nothing when the text is not one whole, valid file with that header.
    static std::optional<std::map<std::string, Value>> parse(const std::string& text,
                                                             const std::string& header);
    // Far above any real save; a larger file is not read.
    static constexpr std::size_t kMaxFileSize = 4u << 20;

private:
    void release();
    void removeStaleTemporaries() const;
    void warnOnce(bool& warned, const std::string& line);

    std::string path_;
    std::string header_;
    std::map<std::string, Value> values_;
    std::uint64_t flushes_ = 0;
    bool diskGood_ = false;      // the file on disk is known to be whole
    bool saving_ = false;        // flushes may replace the file
    bool keepBackup_ = true;     // the backup may be replaced
    bool writeWarned_ = false;   // a failed write was logged (until one works)
    bool backupWarned_ = false;  // the lost backup was logged
    int lockFd_ = -1;
    std::string lockPath_;
};

}  // namespace eng

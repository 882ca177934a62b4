// The settings store: a crash-safe key-value file in the data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
// process goes with it). Before each flush it checks that the lock file is
// still the one it holds; when it was removed or replaced and another copy
// has saved since (or holds the folder now), this one saves nothing more,
// so that it never overwrites the other's progress. A file that exists but
// cannot be read (not a regular file, too large, a read error) is never
// written over: the session then saves nothing. A damaged file without a
// good backup is kept as "<file>.damaged" before anything replaces it.
//
// What the player must be told (progress that cannot be saved, and that
// it can again; a damaged save set aside) goes to the notice sink, once
// each time it changes, as well as to the log.
class Settings {
public:
    static Settings* getInstance();
    // Where the player's notices go (a backend shows them on the screen);
    // empty: nowhere but the log.
    void setNoticeSink(std::function<void(const std::string& text)> sink) {
        noticeSink_ = std::move(sink);
    }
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
    // Syncs of the folder after a flush's rename made the new file lasting:
    // one per flush that wrote the file.
    std::uint64_t folderSyncCount() const { return folderSyncs_; }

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
    bool lock(const std::string& filePath, std::string& why, bool& busy);
    void release();
    void removeStaleTemporaries() const;
    void warnOnce(bool& warned, const std::string& line);
    void notice(const std::string& text) const;
    // A flush that failed for `reason` (said once until one works again).
    void saveFailed(const std::string& reason, const std::string& detail);
    // Whether this copy still holds the folder (taking a removed lock again
    // when nobody else came in); false once it must stop saving.
    bool stillHolding();

    std::string path_;
    std::string header_;
    std::map<std::string, Value> values_;
    std::uint64_t flushes_ = 0;
    std::uint64_t folderSyncs_ = 0;
    bool diskGood_ = false;  // the file on disk is known to be whole
    // Flushes may replace the file (not when it could not be read, or its
    // folder is not ours).
    bool saving_ = false;
    bool keepBackup_ = true;     // the backup may be replaced
    bool saveFailing_ = false;   // the last flush failed, and the player was told
    bool backupWarned_ = false;  // the lost backup was logged
    // The file's bytes as this copy last read or wrote them (none: there
    // was no file): another copy's save shows as a difference.
    std::optional<std::string> diskBytes_;
    int lockFd_ = -1;
    std::string lockPath_;
    std::function<void(const std::string&)> noticeSink_;
};

}  // namespace eng

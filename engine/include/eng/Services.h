// Engine services: textures, the settings store, audio, assets and the log.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

// --- log -----------------------------------------------------------------

// printf-style; one line per call (a trailing newline is added).
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Where log lines go (default: stderr). Tests capture them here.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);  // empty = default
// Debug lines: written like log() only while verbose logging is on (it is
// off unless a program turns it on).
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setVerbose(bool on);
bool isVerbose();

// --- assets ----------------------------------------------------------------

// Every asset path is relative to one root. Paths that are absolute or
// contain a ".." component are refused (one log line) and never opened.
class Assets {
public:
    static void setRoot(const std::string& dir);
    static const std::string& getRoot();
    // Full path of an asset, or nothing when the path is refused.
    static std::optional<std::string> resolve(const std::string& relPath);
    static bool exists(const std::string& relPath);
};

// --- textures ---------------------------------------------------------------

// Backend-owned pixel data (decoded image, rasterised text).
class TextureData {
public:
    virtual ~TextureData() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class Texture : public Ref {
public:
    Texture(std::unique_ptr<TextureData> data, std::string key, bool placeholder);
    int getPixelsWide() const { return data_ ? data_->width() : 0; }
    int getPixelsHigh() const { return data_ ? data_->height() : 0; }
    Size getContentSize() const;
    TextureData* getData() const { return data_.get(); }
    const std::string& getKey() const { return key_; }
    bool isPlaceholder() const { return placeholder_; }
    static std::size_t liveCount();

protected:
    ~Texture() override;

private:
    std::unique_ptr<TextureData> data_;
    std::string key_;
    bool placeholder_;
};

// One texture per asset path, shared by every sprite that shows it.
class TextureCache {
public:
    // Loads on first use; a missing or unreadable image logs one line with
    // the path and gives a magenta placeholder (cached like any texture).
    // A file that failed is remembered and not tried again.
    Texture* addImage(const std::string& relPath);
    Texture* getTextureForKey(const std::string& relPath) const;
    // Releases every cached texture that no node uses any more.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return cache_.size(); }
    ~TextureCache();

private:
    std::map<std::string, Texture*> cache_;  // retained
    std::set<std::string> failed_;           // full paths that did not load
};

// --- settings -----------------------------------------------------------------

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

// --- audio ------------------------------------------------------------------

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // A request for the track that is playing lets it go on; another track,
    // or music that was stopped, starts from the beginning.
    virtual void playBackgroundMusic(const std::string& relPath, bool loop) = 0;
    // Stops the music; releaseData false keeps it loaded.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Returns an effect id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& relPath, bool loop = false, float pitch = 1.f,
                                float pan = 0.f, float gain = 1.f) = 0;
    virtual void stopAllEffects() = 0;
};

// Records every request as a line: "music raw/x.mp3", "effect raw/y.mp3",
// "stopMusic", "stopEffects". A request for the track that is playing goes
// on without a line, as the real player lets it go on.
class RecordingAudio : public AudioPlayer {
public:
    void playBackgroundMusic(const std::string& relPath, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    unsigned playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;
    const std::vector<std::string>& requests() const { return log_; }
    void clear() { log_.clear(); }

private:
    std::vector<std::string> log_;
    bool playing_ = false;
    std::string track_;
    unsigned nextId_ = 1;
};

}  // namespace eng

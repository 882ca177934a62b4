#include "eng/Services.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "eng/Director.h"
#include "eng/Platform.h"

namespace eng {

// --- log ---------------------------------------------------------------------

namespace {
// Never destroyed, like the sink below, so that static destructors can still log.
std::mutex& logMutex() {
    static std::mutex* m = new std::mutex();
    return *m;
}
LogSink& logSink() {
    static LogSink* s = new LogSink();
    return *s;
}
std::atomic<bool> gVerbose{false};

void vlog(const char* fmt, va_list args) {
    char buf[1024];
    va_list ap;
    // Formatting uses up an argument list, and long lines need a second pass, so each pass works
    // on a copy.
    va_copy(ap, args);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::string line;
    // n is the full length without the terminator. A text of 1500 characters does not fit: the
    // line grows to 1501, is formatted again and is cut back to 1500.
    if (n >= static_cast<int>(sizeof buf)) {
        line.resize(static_cast<std::size_t>(n) + 1);
        va_copy(ap, args);
        std::vsnprintf(line.data(), line.size(), fmt, ap);
        va_end(ap);
        line.resize(static_cast<std::size_t>(n));
    } else {
        // A negative n is a formatting error and gives an empty line.
        line.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    // One line per call: embedded newlines would let a caller forge lines.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
    // Copied under the lock but called outside it, so that a sink may itself call log() or
    // setLogSink() without a deadlock.
    LogSink sink;
    {
        std::lock_guard<std::mutex> lock(logMutex());
        sink = logSink();
    }
    if (sink) {
        sink(line);
    } else {
        std::lock_guard<std::mutex> lock(logMutex());
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vlog(fmt, ap);
    va_end(ap);
}

void logDebug(const char* fmt, ...) {
    // Checked before formatting, so a silent debug line costs little.
    if (!gVerbose.load(std::memory_order_relaxed)) return;
    va_list ap;
    va_start(ap, fmt);
    vlog(fmt, ap);
    va_end(ap);
}

void setVerbose(bool on) {
    gVerbose.store(on, std::memory_order_relaxed);
}

bool isVerbose() {
    return gVerbose.load(std::memory_order_relaxed);
}

// A thread that has already copied the old sink may still call it after this returns.
void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

// --- assets --------------------------------------------------------------------

namespace {
std::string& assetRoot() {
    static std::string* r = new std::string();
    return *r;
}
}  // namespace

void Assets::setRoot(const std::string& dir) {
    assetRoot() = dir;
}

const std::string& Assets::getRoot() {
    return assetRoot();
}

// Checks the form of the path, not whether the file exists. "img/../x" is refused for its middle
// part, while "img/..x" passes because that part is longer than two dots.
std::optional<std::string> Assets::resolve(const std::string& relPath) {
    bool refused = relPath.empty() || relPath.front() == '/' || relPath.front() == '\\' ||
                   relPath.find('\0') != std::string::npos;
    if (!refused) {
        // Any ".." component, with either separator.
        std::size_t start = 0;
        // start may equal the size, after a trailing separator; the last part is then empty and
        // the loop ends.
        while (start <= relPath.size()) {
            std::size_t end = relPath.find_first_of("/\\", start);
            if (end == std::string::npos) end = relPath.size();
            if (relPath.compare(start, end - start, "..") == 0 && end - start == 2) {
                refused = true;
                break;
            }
            start = end + 1;
        }
    }
    if (refused) {
        log("asset path refused: \"%s\"", relPath.c_str());
        return std::nullopt;
    }
    const std::string& root = assetRoot();
    if (root.empty()) return relPath;
    if (root.back() == '/') return root + relPath;
    return root + "/" + relPath;
}

bool Assets::exists(const std::string& relPath) {
    auto full = resolve(relPath);
    if (!full) return false;
    std::error_code ec;
    // With the error code, a file system error counts as "no such file" instead of throwing.
    return std::filesystem::is_regular_file(*full, ec);
}

// --- textures ---------------------------------------------------------------------

namespace {
// A plain counter without a lock, so textures must be created and destroyed on one thread.
std::size_t gLiveTextures = 0;
}

Texture::Texture(std::unique_ptr<TextureData> data, std::string key, bool placeholder)
    : data_(std::move(data)), key_(std::move(key)), placeholder_(placeholder) {
    ++gLiveTextures;
}

Texture::~Texture() {
    --gLiveTextures;
}

std::size_t Texture::liveCount() {
    return gLiveTextures;
}

Size Texture::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

// Does not return null: a failure gives a placeholder, which stays under the same key. The pointer
// is borrowed, so a caller that keeps it must retain it.
Texture* TextureCache::addImage(const std::string& relPath) {
    auto it = cache_.find(relPath);
    if (it != cache_.end()) return it->second;
    Platform* platform = Director::getInstance()->getPlatform();
    std::unique_ptr<TextureData> data;
    bool placeholder = false;
    auto full = Assets::resolve(relPath);  // logs a refusal itself
    // A file that failed once is not tried again: the placeholder outlives
    // no scene, and a broken file would cost its decode on every scene.
    const bool failedBefore = full && failed_.count(*full);
    // Without a platform nothing is tried, and the file is not marked as failed.
    if (full && platform && !failedBefore) {
        data = platform->graphics().loadImage(*full);
        // Marked by full path, so the same relative name gets a new try under another root.
        if (!data) failed_.insert(*full);
    }
    if (!data) {
        if (full && !failedBefore) log("image missing or unreadable: \"%s\"", relPath.c_str());
        placeholder = true;
        if (platform) data = platform->graphics().makeSolid(64, 64, Color4{255, 0, 255, 255});
    }
    auto* t = new Texture(std::move(data), relPath, placeholder);
    cache_.emplace(relPath, t);
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& relPath) const {
    auto it = cache_.find(relPath);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A count of 1 means that the cache alone holds the texture. One still waiting in the
        // autorelease pool counts as used.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the releases, so code run by a destructor does not meet entries
    // that are going away.
    auto old = std::move(cache_);
    cache_.clear();
    for (auto& [key, t] : old) t->release();
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

// --- audio ---------------------------------------------------------------------------

void RecordingAudio::playBackgroundMusic(const std::string& relPath, bool) {
    if (playing_ && track_ == relPath) return;  // goes on, as in the real player
    log_.push_back("music " + relPath);
    playing_ = true;
    track_ = relPath;
}

void RecordingAudio::stopBackgroundMusic(bool) {
    log_.push_back("stopMusic");
    // track_ stays, but with playing_ false the same track is recorded again when next started.
    playing_ = false;
}

unsigned RecordingAudio::playEffect(const std::string& relPath, bool, float, float, float) {
    log_.push_back("effect " + relPath);
    return nextId_++;
}

void RecordingAudio::stopAllEffects() {
    log_.push_back("stopEffects");
}

}  // namespace eng

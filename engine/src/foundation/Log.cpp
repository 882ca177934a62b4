#include "eng/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {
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
    va_copy(ap, args);
    int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    std::string line;
    if (n >= static_cast<int>(sizeof buf)) {
        line.resize(static_cast<std::size_t>(n) + 1);
        va_copy(ap, args);
        std::vsnprintf(line.data(), line.size(), fmt, ap);
        va_end(ap);
        line.resize(static_cast<std::size_t>(n));
    } else {
        line.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    // One line per call: embedded newlines would let a caller forge lines.
    for (char& c : line)
        if (c == '\n' || c == '\r') c = ' ';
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

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

}  // namespace eng

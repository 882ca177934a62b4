// The engine's log: one line per call, to stderr or to a sink of the
// program's choosing; debug lines only while verbose logging is on.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>

namespace eng {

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

}  // namespace eng

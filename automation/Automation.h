// The automation mode of build/brainvale: the real game on the headless
// backend, driven by a script on a virtual clock, for bug reports, QA and
// the end-to-end tests.
#pragma once

#include <string>

namespace automation {

// Command-line values as given; empty means the default.
struct Options {
    std::string assets;     // asset root
    std::string dataDir;    // where the settings file lives
    std::string screen;     // "WxH" in pixels
    std::string now;        // virtual wall clock at start, seconds since the epoch
    std::string script;     // file, or "-" for standard input
    std::string outputDir;  // where the script's screenshots and dumps go
};

// Fixed, so that runs without --now repeat byte for byte (2026-01-01).
inline constexpr double kDefaultNow = 1767225600.0;

// Runs the whole mode; the program's exit status: 0 when the script ran to
// its end with every expect met, 1 when an expect failed or an output could
// not be written, 2 when the options, the script, the data folder or the
// font were refused (then nothing ran).
int run(const Options& opts);

}  // namespace automation

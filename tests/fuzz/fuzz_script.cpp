// The automation script reader: any text is refused with one message that
// names its line, or read into commands whose values are usable as they are.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "AutomationScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    automation::Script s = automation::parseScript(text);
    if (!s.ok()) {
        if (s.error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int last = 0;
    for (const auto& c : s.commands) {
        if (c.line <= last || c.line > lines) std::abort();
        last = c.line;
        if (!std::isfinite(c.seconds) || c.seconds < 0) std::abort();
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.x2) ||
            !std::isfinite(c.y2))
            std::abort();
        if (c.op == automation::Op::Drag && c.steps < 1) std::abort();
    }
    return 0;
}

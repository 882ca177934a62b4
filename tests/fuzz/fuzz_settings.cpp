// The settings file reader: any bytes are refused or read, never a crash;
// what is read writes back to a file that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eng/Settings.h"

namespace {
// The header of the kept corpus's files.
const std::string kHeader = "brainvale-settings 1";

bool same(const eng::Settings::Value& a, const eng::Settings::Value& b) {
    using T = eng::Settings::Value::Type;
    if (a.type != b.type) return false;
    if (a.type == T::Bool) return a.b == b.b;
    if (a.type == T::Int) return a.i == b.i;
    return std::memcmp(&a.d, &b.d, sizeof a.d) == 0 || a.d == b.d;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto values = eng::Settings::parse(text, kHeader);
    if (!values) return 0;
    const std::string again = eng::Settings::serialize(*values, kHeader);
    auto back = eng::Settings::parse(again, kHeader);
    if (!back || back->size() != values->size()) std::abort();
    for (const auto& [key, v] : *values) {
        auto it = back->find(key);
        if (it == back->end() || !same(it->second, v)) std::abort();
    }
    if (eng::Settings::serialize(*back, kHeader) != again) std::abort();
    return 0;
}

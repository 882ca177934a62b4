// The start's font check: any bytes are a font that can draw or one line
// that says why, never a crash or a read outside them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "eng/Startup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the bytes, so that the sanitizer sees a read past them.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string why = eng::fontBytesProblem(bytes);
    if (why.find('\n') != std::string::npos) std::abort();
    return 0;
}

#include "Sanitizers.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#if defined(__SANITIZE_ADDRESS__) && defined(BRAINVALE_LSAN_SUPPRESSIONS)
// The system libraries' leaks are not the game's: the build's suppression
// file, without anyone having to set LSAN_OPTIONS.
extern "C" const char* __lsan_default_options() {
    return "suppressions=" BRAINVALE_LSAN_SUPPRESSIONS;
}
#endif

namespace sanitizers {

void keepDriversLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    static bool done = false;
    if (done) return;
    done = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const std::size_t n = name ? std::strlen(name) : 0;
            if (n > 7 && std::strcmp(name + n - 7, "_dri.so") == 0)
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace sanitizers

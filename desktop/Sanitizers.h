// What the sanitizer build of the desktop program needs from it; nothing
// in other builds.
#pragma once

namespace sanitizers {

// Keeps the GL drivers that are loaded now from being unloaded at exit, so
// that the leak check still knows which library their allocations belong
// to (and the suppression file can name it). Does nothing outside the
// AddressSanitizer build.
void keepDriversLoaded();

}  // namespace sanitizers

// The Android library's entry: the delegate's owner slot and the bridge.
#pragma once

#include <jni.h>

class AppDelegate;
class JniHostBridge;

namespace brainvale {

// What the library does when it is loaded: one log line, the VM kept for
// the host bridge, the host class resolved and the bridge installed, a new
// delegate in the owner slot (a delegate already there is destroyed).
void libraryEntry(JavaVM* vm);
// The delegate in the owner slot, or null before the first entry.
AppDelegate* appDelegate();
// The bridge the entry installs for the host requests.
JniHostBridge* hostBridge();

}  // namespace brainvale

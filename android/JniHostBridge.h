// The host bridge on the device: each request calls a static void method
// of the host activity's class through JNI.
#pragma once

#include <jni.h>

#include <atomic>

#include "HostClass.h"
#include "core/TradeHelper.h"

class JniHostBridge : public HostBridge {
public:
    // `classPath` in FindClass form; the host activity by default.
    explicit JniHostBridge(const char* classPath = kHostClassPath) : classPath_(classPath) {}

    // The VM the library was loaded into; requests do nothing without one.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // Looks the class up once and keeps it (a global reference, for the
    // library's life). The library's load calls it: only there, or on a
    // thread Java started, does a lookup by name see the app's class loader;
    // a thread that native code attached sees the system one. Nothing is
    // done when the class is already known; false when it is not found.
    bool resolveClass(JNIEnv* env);

    // Any thread; the static method is looked up by name at every call.
    void call(const char* name, const char* sig, int arg) override;

private:
    const char* classPath_;
    std::atomic<jclass> class_{nullptr};
};

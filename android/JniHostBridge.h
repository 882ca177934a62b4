// The host bridge on the device: each request calls a static void method
// of the host activity's class through JNI.
#pragma once

#include <jni.h>

#include "HostClass.h"
#include "core/TradeHelper.h"

class JniHostBridge : public HostBridge {
public:
    // `classPath` in FindClass form; the host activity by default.
    explicit JniHostBridge(const char* classPath = kHostClassPath) : classPath_(classPath) {}

    // The VM the library was loaded into; requests do nothing without one.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    void call(const char* name, const char* sig, int arg) override;

private:
    const char* classPath_;
};

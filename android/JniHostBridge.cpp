#include "JniHostBridge.h"

#include <atomic>

#include "core/HostRequest.h"

namespace {

std::atomic<JavaVM*> gVm{nullptr};

JNIEnv* currentEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (rc == JNI_EDETACHED) {
        // The engine's thread normally is attached already; stay attached.
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
            return nullptr;
    } else if (rc != JNI_OK) {
        return nullptr;
    }
    return env;
}

// A failed lookup or a throwing host must leave no exception pending for
// the next JNI call; nothing is reported.
void clearException(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

void JniHostBridge::setJavaVM(JavaVM* vm) {
    gVm.store(vm);
}
JavaVM* JniHostBridge::getJavaVM() {
    return gVm.load();
}

bool JniHostBridge::resolveClass(JNIEnv* env) {
    if (class_.load()) return true;
    jclass local = env->FindClass(classPath_);
    if (!local) {
        clearException(env);
        return false;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) return false;
    jclass none = nullptr;
    // Two threads may resolve at once: one reference is kept.
    if (!class_.compare_exchange_strong(none, global)) env->DeleteGlobalRef(global);
    return true;
}

void JniHostBridge::call(const char* name, const char* sig, int arg) {
    JNIEnv* env = currentEnv();
    if (!env) return;
    // Normally resolved at load; a bridge made later tries from this thread.
    if (!resolveClass(env)) return;
    jclass cls = class_.load();
    jmethodID method = env->GetStaticMethodID(cls, name, sig);
    if (!method) {
        clearException(env);
        return;
    }
    switch (hostrequest::argOf(sig)) {
        case hostrequest::Arg::Bool:
            env->CallStaticVoidMethod(cls, method,
                                      static_cast<jboolean>(arg ? JNI_TRUE : JNI_FALSE));
            break;
        case hostrequest::Arg::Int:
            env->CallStaticVoidMethod(cls, method, static_cast<jint>(arg));
            break;
        case hostrequest::Arg::None:
            env->CallStaticVoidMethod(cls, method);
            break;
    }
    clearException(env);
}

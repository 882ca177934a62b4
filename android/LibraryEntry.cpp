#include "LibraryEntry.h"

#include <memory>

#include "HostClass.h"
#include "JniHostBridge.h"
#include "app/AppDelegate.h"
#include "core/TradeHelper.h"
#include "eng/Engine.h"

namespace {

std::unique_ptr<AppDelegate> gDelegate;
JniHostBridge gBridge;

}  // namespace

namespace brainvale {

void libraryEntry(JavaVM* vm) {
    eng::log("brainvale: native library started");
    JniHostBridge::setJavaVM(vm);
    // Here the app's class loader is at hand; later requests may come from
    // threads that cannot find the host class by name.
    JNIEnv* env = nullptr;
    if (vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        gBridge.resolveClass(env);
    TradeHelper::setBridge(&gBridge);
    gDelegate = std::make_unique<AppDelegate>();
}

AppDelegate* appDelegate() {
    return gDelegate.get();
}

JniHostBridge* hostBridge() {
    return &gBridge;
}

}  // namespace brainvale

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    brainvale::libraryEntry(vm);
    return JNI_VERSION_1_6;
}

// The host's answers; they may come on any Java thread, TradeHelper hands
// their effect to the engine's main thread.
JNIEXPORT void JNICALL BRAINVALE_JNI_NAME(callFunBuyedItems)(JNIEnv*, jclass, jint success) {
    TradeHelper::onBuyedItems(static_cast<int>(success));
}

JNIEXPORT void JNICALL BRAINVALE_JNI_NAME(callFunRewardsAds)(JNIEnv*, jclass, jint success) {
    TradeHelper::onRewardsAds(static_cast<int>(success));
}

}  // extern "C"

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
    TradeHelper::setBridge(&gBridge);
    gDelegate = std::make_unique<AppDelegate>();
}

AppDelegate* appDelegate() {
    return gDelegate.get();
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

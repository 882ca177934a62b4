// The JNI host bridge against a real JVM and the Java stand-in of the host
// activity, loaded by a class loader of its own as on the device: requests
// reach its static methods from any thread, and its native callbacks credit
// coins on the engine's main thread.
#include <gtest/gtest.h>
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HostClass.h"
#include "JniHostBridge.h"
#include "LibraryEntry.h"
#include "app/AppDelegate.h"
#include "core/ControlData.h"
#include "core/TradeHelper.h"
#include "support/GameHarness.h"

// The program carries the library statically: System.loadLibrary("brainvale")
// finds this hook and then resolves the native methods in the program.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_brainvale(JavaVM* vm, void* reserved) {
    JNI_OnLoad(vm, reserved);
    return JNI_VERSION_1_8;
}

// The JVM is never destroyed (it cannot be created again), so what it
// allocated for itself is still held at exit; that is not the game's leak.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\n";
}
#endif

namespace {

std::mutex gLogMutex;
std::vector<std::string> gLog;

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jclass host = nullptr;  // global reference
};

// The stand-in loaded by a class loader of its own, as the app's classes
// are on the device: the system class loader does not know it, so a lookup
// by name from a thread without a Java caller cannot find it there either.
jclass loadHostClass(JNIEnv* env) {
    // Each step checked at once, as -Xcheck:jni wants.
    auto failed = [env] {
        if (!env->ExceptionCheck()) return false;
        env->ExceptionDescribe();
        env->ExceptionClear();
        return true;
    };
    jclass fileClass = env->FindClass("java/io/File");
    jobject file =
        env->NewObject(fileClass, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"),
                       env->NewStringUTF(BRAINVALE_JAVA_CLASSES));
    if (failed()) return nullptr;
    jobject uri =
        env->CallObjectMethod(file, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    if (failed()) return nullptr;
    jclass uriClass = env->FindClass("java/net/URI");
    jobject url =
        env->CallObjectMethod(uri, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    if (failed()) return nullptr;
    jobjectArray urls = env->NewObjectArray(1, env->FindClass("java/net/URL"), url);
    jclass loaderClass = env->FindClass("java/net/URLClassLoader");
    jobject loader = env->NewObject(
        loaderClass, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"), urls);
    if (failed()) return nullptr;
    jmethodID loadClass =
        env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    auto host = static_cast<jclass>(
        env->CallObjectMethod(loader, loadClass, env->NewStringUTF(kHostClassName)));
    return failed() ? nullptr : host;
}

// One JVM per process (a JVM cannot be created twice), made on first use
// so that listing the tests starts none.
Jvm& jvm() {
    static Jvm j = [] {
        eng::setLogSink([](const std::string& line) {
            std::lock_guard<std::mutex> lock(gLogMutex);
            gLog.push_back(line);
        });
        Jvm out;
        JavaVMOption options[1];
        options[0].optionString = const_cast<char*>("-Xcheck:jni");
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 1;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&out.vm, reinterpret_cast<void**>(&out.env), &args) != JNI_OK)
            return out;
        jclass local = loadHostClass(out.env);
        if (!local) return out;
        out.host = static_cast<jclass>(out.env->NewGlobalRef(local));
        out.env->DeleteLocalRef(local);
        // As the activity does: load the library (its entry runs now).
        jmethodID load = out.env->GetStaticMethodID(out.host, "loadNative", "()V");
        out.env->CallStaticVoidMethod(out.host, load);
        if (out.env->ExceptionCheck()) {
            out.env->ExceptionDescribe();
            out.env->ExceptionClear();
            out.host = nullptr;
        }
        return out;
    }();
    return j;
}

class JniBridge : public testing::Test {
protected:
    void SetUp() override {
        Jvm& j = jvm();
        ASSERT_NE(j.vm, nullptr) << "no JVM";
        ASSERT_NE(j.host, nullptr) << "host stand-in or native library not loaded";
        env = j.env;
        host = j.host;
        takeCalls();
    }
    void TearDown() override {
        if (env) {
            EXPECT_FALSE(env->ExceptionCheck());
        }
    }

    // A call into the stand-in must not have thrown.
    void checked() {
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "Java exception";
        }
    }

    // The requests the stand-in recorded since the last call.
    std::vector<std::string> takeCalls() {
        jmethodID m = env->GetStaticMethodID(host, "takeCalls", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env->CallStaticObjectMethod(host, m));
        checked();
        std::vector<std::string> lines;
        if (!s) return lines;
        const char* chars = env->GetStringUTFChars(s, nullptr);
        std::string all = chars;
        env->ReleaseStringUTFChars(s, chars);
        env->DeleteLocalRef(s);
        if (all.empty()) return lines;
        size_t start = 0;
        for (size_t nl; (nl = all.find('\n', start)) != std::string::npos; start = nl + 1)
            lines.push_back(all.substr(start, nl - start));
        lines.push_back(all.substr(start));
        return lines;
    }
    void answer(bool purchase, int success, int times) {
        jmethodID m = env->GetStaticMethodID(host, "answer", "(ZII)V");
        env->CallStaticVoidMethod(host, m, static_cast<jboolean>(purchase), success, times);
        checked();
    }
    void answerFromThreads(bool purchase, int threads, int times) {
        jmethodID m = env->GetStaticMethodID(host, "answerFromThreads", "(ZII)V");
        env->CallStaticVoidMethod(host, m, static_cast<jboolean>(purchase), threads, times);
        checked();
    }
    bool answering() {
        jmethodID m = env->GetStaticMethodID(host, "answering", "()Z");
        bool alive = env->CallStaticBooleanMethod(host, m);
        checked();
        return alive;
    }
    void joinAnswerers() {
        jmethodID m = env->GetStaticMethodID(host, "joinAnswerers", "()V");
        env->CallStaticVoidMethod(host, m);
        checked();
    }

    JNIEnv* env = nullptr;
    jclass host = nullptr;
};

int storedCoins() {
    return eng::Settings::getInstance()->getIntegerForKey("vzw", -1);
}

}  // namespace

TEST_F(JniBridge, HostClassIsNamedOnce) {
    EXPECT_STREQ(kHostClassPath, "com/brainvale/game/AppActivity");
    EXPECT_STREQ(kHostClassName, "com.brainvale.game.AppActivity");
    EXPECT_STREQ(BRAINVALE_JNI_STRING(callFunRewardsAds),
                 "Java_com_brainvale_game_AppActivity_callFunRewardsAds");
}

TEST_F(JniBridge, LibraryEntryKeepsExactlyOneDelegate) {
    // The load in the set-up ran the entry once.
    AppDelegate* first = brainvale::appDelegate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AppDelegate::liveCount(), 1);
    EXPECT_EQ(JniHostBridge::getJavaVM(), jvm().vm);
    EXPECT_NE(TradeHelper::getBridge(), nullptr);
    size_t lines;
    {
        std::lock_guard<std::mutex> lock(gLogMutex);
        lines = gLog.size();
    }
    brainvale::libraryEntry(jvm().vm);
    EXPECT_EQ(AppDelegate::liveCount(), 1);
    // The one alive is the new one (both existed at once, so they differ).
    ASSERT_NE(brainvale::appDelegate(), nullptr);
    EXPECT_NE(brainvale::appDelegate(), first);
    std::lock_guard<std::mutex> lock(gLogMutex);
    EXPECT_EQ(gLog.size(), lines + 1);
}

TEST_F(JniBridge, EachRequestCallsItsStaticMethodWithItsArgument) {
    TradeHelper::setBridge(brainvale::hostBridge());
    TradeHelper::showBanner(true);
    TradeHelper::showBanner(false);
    TradeHelper::showIntertitial();
    TradeHelper::showRewardsVideos();
    TradeHelper::showRate();
    TradeHelper::sendAnalysisData(25);
    TradeHelper::showBuyItem(3);
    TradeHelper::setBridge(nullptr);
    EXPECT_EQ(takeCalls(),
              (std::vector<std::string>{"showAdmob true", "showAdmob false", "showIntertitial",
                                        "showRewardsVideos", "openRate", "showAnalysis 25",
                                        "showBuyItem 3"}));
    EXPECT_EQ(ControlData::inShopItemBuy, 3);
}

TEST_F(JniBridge, MissingMethodOrClassIsASilentNoOp) {
    JniHostBridge& bridge = *brainvale::hostBridge();
    bridge.call("showBanner", "(Z)V", 1);  // no such name
    bridge.call("showAdmob", "(I)V", 1);   // the name with another signature
    bridge.call("showAnalysis", "(Z)V", 1);
    JniHostBridge elsewhere("com/brainvale/game/NoSuchActivity");
    elsewhere.call("showAdmob", "(Z)V", 1);
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(takeCalls().empty());
    // The bridge still works afterwards.
    bridge.call("openRate", "()V", 0);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"openRate"}));
}

// A thread that native code started and attached has no Java caller, so a
// lookup by name there sees only the system class loader. Requests made on
// it still reach the host: its class was resolved when the library loaded.
TEST_F(JniBridge, RequestsFromANativeThreadReachTheHost) {
    ASSERT_EQ(env->FindClass(kHostClassPath), nullptr)
        << "the stand-in must not be on the class path";
    env->ExceptionClear();
    TradeHelper::setBridge(brainvale::hostBridge());
    std::thread native([] {
        JavaVM* vm = jvm().vm;
        JNIEnv* own = nullptr;
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&own), nullptr) != JNI_OK) return;
        TradeHelper::showRate();
        TradeHelper::sendAnalysisData(30);
        vm->DetachCurrentThread();
    });
    native.join();
    TradeHelper::setBridge(nullptr);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"openRate", "showAnalysis 30"}));
}

// A native thread that never attached itself to the JVM: the bridge
// attaches it, and its requests reach the host.
TEST_F(JniBridge, RequestsFromAThreadNotYetAttachedReachTheHost) {
    TradeHelper::setBridge(brainvale::hostBridge());
    std::thread native([] {
        TradeHelper::sendAnalysisData(12);
        TradeHelper::showRate();
        jvm().vm->DetachCurrentThread();  // the bridge keeps it attached; the thread goes
    });
    native.join();
    TradeHelper::setBridge(nullptr);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"showAnalysis 12", "openRate"}));
}

// A host method that throws: nothing is reported, and no exception is left
// pending for the next request, which reaches the host.
TEST_F(JniBridge, AThrowingHostLeavesNoExceptionPending) {
    jmethodID failNext = env->GetStaticMethodID(host, "failNext", "(Ljava/lang/String;)V");
    ASSERT_NE(failNext, nullptr);
    jstring name = env->NewStringUTF("openRate");
    env->CallStaticVoidMethod(host, failNext, name);
    env->DeleteLocalRef(name);
    checked();
    TradeHelper::setBridge(brainvale::hostBridge());
    TradeHelper::showRate();
    EXPECT_FALSE(env->ExceptionCheck()) << "the host's exception was left pending";
    env->ExceptionClear();
    TradeHelper::sendAnalysisData(7);
    TradeHelper::setBridge(nullptr);
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"openRate", "showAnalysis 7"}));
}

TEST_F(JniBridge, NativeCallbacksOnTheMainThreadCreditAtTheNextFrame) {
    GameHarness h;
    h.launch();
    h.frames(1);
    ControlData::varJewel = 12;
    TradeHelper::showBuyItem(4);
    answer(true, 1, 1);
    EXPECT_EQ(ControlData::varJewel, 12);
    h.frames(1);
    EXPECT_EQ(ControlData::varJewel, 5012);
    EXPECT_EQ(storedCoins(), 5012);

    ControlData::isJewelUpdate = false;
    answer(true, 0, 1);
    answer(false, 0, 1);
    h.frames(1);
    EXPECT_EQ(ControlData::varJewel, 5012);
    EXPECT_FALSE(ControlData::isJewelUpdate);

    answer(false, 1, 1);
    h.frames(1);
    EXPECT_EQ(ControlData::varJewel, 5047);
    EXPECT_TRUE(ControlData::isJewelUpdate);
    EXPECT_EQ(storedCoins(), 5047);
}

TEST_F(JniBridge, NativeCallbacksFromJavaThreadsWhileTheLoopRuns) {
    GameHarness h;
    h.launch();
    h.frames(1);
    TradeHelper::showBuyItem(2);
    constexpr int kThreads = 3, kEach = 100;
    answerFromThreads(true, kThreads, kEach);
    answerFromThreads(false, kThreads, kEach);
    while (answering()) h.frames(1);
    joinAnswerers();
    h.frames(1);
    int expected = 1 + kThreads * kEach * 1175 + kThreads * kEach * 35;
    EXPECT_EQ(ControlData::varJewel, expected);
    EXPECT_EQ(storedCoins(), expected);
}

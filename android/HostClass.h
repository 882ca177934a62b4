// The host activity's class, named once: its package segments and class
// name. The JNI class path, the dotted name and the exported native names
// are all derived from this one list (segments must not contain '_').
#pragma once

#define BRAINVALE_HOST_CLASS(X, arg) X(com, brainvale, game, AppActivity, arg)

#define BRAINVALE_HOST_PATH_(p1, p2, p3, cls, _) #p1 "/" #p2 "/" #p3 "/" #cls
#define BRAINVALE_HOST_DOTTED_(p1, p2, p3, cls, _) #p1 "." #p2 "." #p3 "." #cls
#define BRAINVALE_JNI_NAME_(p1, p2, p3, cls, method) Java_##p1##_##p2##_##p3##_##cls##_##method
#define BRAINVALE_JNI_STRING_(p1, p2, p3, cls, method) \
    "Java_" #p1 "_" #p2 "_" #p3 "_" #cls "_" #method

// "com/brainvale/game/AppActivity", as FindClass wants it.
inline constexpr const char* kHostClassPath = BRAINVALE_HOST_CLASS(BRAINVALE_HOST_PATH_, -);
// "com.brainvale.game.AppActivity".
inline constexpr const char* kHostClassName = BRAINVALE_HOST_CLASS(BRAINVALE_HOST_DOTTED_, -);

// The exported symbol of a native method of the host class, and its name.
#define BRAINVALE_JNI_NAME(method) BRAINVALE_HOST_CLASS(BRAINVALE_JNI_NAME_, method)
#define BRAINVALE_JNI_STRING(method) BRAINVALE_HOST_CLASS(BRAINVALE_JNI_STRING_, method)

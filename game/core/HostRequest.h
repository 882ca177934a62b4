// How a host request's argument is passed, read from its JNI signature, and
// the one-line form in which the desktop and the tests write a request down.
#pragma once

#include <string>

namespace hostrequest {

enum class Arg { None, Bool, Int };

// "(Z)V" takes a boolean, "(I)V" an int; anything else is called bare.
Arg argOf(const char* sig);

// "name", "name true" / "name false", or "name 7".
std::string describe(const char* name, const char* sig, int arg);

}  // namespace hostrequest

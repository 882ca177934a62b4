/*
 * Turns a request's name, signature and argument into one line of text. The signature alone picks
 * the form: with 7, "(I)V" adds " 7", while "()V" drops the number.
 */
#include "core/HostRequest.h"

#include <cstring>

namespace hostrequest {

Arg argOf(const char* sig) {
    if (!std::strcmp(sig, "(Z)V")) return Arg::Bool;
    if (!std::strcmp(sig, "(I)V")) return Arg::Int;
    return Arg::None;
}

std::string describe(const char* name, const char* sig, int arg) {
    std::string line = name;
    switch (argOf(sig)) {
        case Arg::Bool:
            line += arg ? " true" : " false";
            break;
        case Arg::Int:
            line += " " + std::to_string(arg);
            break;
        case Arg::None:
            break;
    }
    return line;
}

}  // namespace hostrequest

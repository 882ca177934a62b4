#include "eng/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng {

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word; ++word, ++p)
        if (p == last || lower(*p) != *word) return false;
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the longest prefix from_chars would read ends, or `p` for none.
// strtod alone would also take spaces, '+' and hexadecimal numbers.
const char* matchEnd(const char* p, const char* last) {
    const char* start = p;
    if (p != last && *p == '-') ++p;
    if (startsWithWord(p, last, "infinity")) return p + 8;
    if (startsWithWord(p, last, "inf")) return p + 3;
    if (startsWithWord(p, last, "nan")) {
        p += 3;
        // "nan(" with letters, digits and '_' up to ')'; otherwise just "nan".
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last &&
                   (isDigit(*q) || *q == '_' || (lower(*q) >= 'a' && lower(*q) <= 'z')))
                ++q;
            if (q != last && *q == ')') return q + 1;
        }
        return p;
    }
    const char* digits = p;
    while (p != last && isDigit(*p)) ++p;
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* frac = ++p;
        while (p != last && isDigit(*p)) ++p;
        any = any || p != frac;
    }
    if (!any) return start;
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        const char* exp = q;
        while (q != last && isDigit(*q)) ++q;
        if (q != exp) p = q;  // "1e" reads as 1, the 'e' left over
    }
    return p;
}

}  // namespace

std::from_chars_result fromCharsFallback(const char* first, const char* last, double& value) {
    const char* end = matchEnd(first, last);
    if (end == first) return {first, std::errc::invalid_argument};
    // strtod needs a terminated string, and the C locale's '.'; the match
    // above holds nothing a locale could read otherwise.
    const std::string text(first, end);
    errno = 0;
    char* stop = nullptr;
    const double v = std::strtod(text.c_str(), &stop);
    if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
    // Too large, or so small that nothing but zero is left: out of range, as
    // from_chars says it. A subnormal result is a value.
    if (errno == ERANGE && (std::isinf(v) || v == 0.0))
        return {end, std::errc::result_out_of_range};
    value = v;
    return {end, std::errc()};
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::from_chars(first, last, value);
#else
    return fromCharsFallback(first, last, value);
#endif
}

}  // namespace eng

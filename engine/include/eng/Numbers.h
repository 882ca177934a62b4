// Reading a double from text with std::from_chars' rules, also where the
// C++ library has no floating-point from_chars (the web's).
#pragma once

#include <charconv>

namespace eng {

// std::from_chars(first, last, value) for a double in the general format:
// an optional '-' (no '+', no leading spaces), decimal digits with an
// optional point and exponent, "inf", "infinity", "nan" or "nan(...)" in any
// case; the longest such prefix is read. Out of range: result_out_of_range
// and `value` unchanged; no match: invalid_argument, ptr == first.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The same, always through the C library's strtod; fromChars uses it where
// std::from_chars cannot read doubles. Kept callable for the tests that
// hold it to std::from_chars.
std::from_chars_result fromCharsFallback(const char* first, const char* last, double& value);

}  // namespace eng

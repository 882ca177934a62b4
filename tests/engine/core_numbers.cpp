// eng::fromChars reads doubles as std::from_chars does; its strtod fallback
// (the web build's) is held to std::from_chars here, where both exist.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "eng/Numbers.h"

namespace {

struct Read {
    std::errc ec;
    std::ptrdiff_t used;
    double value;
};

template <class F>
Read readWith(F f, const std::string& text) {
    double v = 42.0;  // must stay when nothing is read
    auto r = f(text.data(), text.data() + text.size(), v);
    return {r.ec, r.ptr - text.data(), v};
}

bool sameValue(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells -0 from 0
}

}  // namespace

TEST(Numbers, TheFallbackReadsWhatFromCharsReadsAndRefusesWhatItRefuses) {
    const char* cases[] = {
        // plain numbers, and what from_chars stops at
        "0", "-0", "1.5", "-1.5", ".5", "5.", "00012", "1e10", "1E-5", "2.5e+3", "1e", "1e+",
        "1e-x", "12abc", "1.2.3", "1_000", "3.14159265358979323846264338327950288",
        "0.1000000000000000055511151231257827021181583404541015625",
        // what strtod takes and from_chars does not
        "+1", " 1", "\t1", "0x1p3", "-0x10", "0X1", "+inf",
        // the words
        "inf", "-INF", "infinity", "Infinity", "infin", "nan", "-nan", "NaN(123)", "nan(abc_9)",
        "nan(", "nan(1", "nan()",
        // the edges of the range
        "1e400", "-1e400", "1e-400", "-1e-400", "4.9e-324", "2.2250738585072014e-308",
        "1.7976931348623157e308", "1.7976931348623159e308", "0e999999", "1e-999999",
        // no number at all
        "", "-", ".", "-.", "e5", "-e5", "x"};
    for (const char* c : cases) {
        const std::string text(c);
        Read want = readWith(
            [](const char* f, const char* l, double& v) { return std::from_chars(f, l, v); }, text);
        Read got = readWith(eng::fromCharsFallback, text);
        EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
        EXPECT_EQ(got.used, want.used) << '"' << text << '"';
        EXPECT_TRUE(sameValue(got.value, want.value))
            << '"' << text << "\": " << got.value << " for " << want.value;
    }
}

TEST(Numbers, OnlyTheRangeGivenIsRead) {
    // A number cut short by `last` is read up to there, not past it.
    const std::string text = "12.75e3";
    for (std::size_t n : {2u, 3u, 5u, 6u}) {
        double fallback = 0, direct = 0;
        auto a = eng::fromCharsFallback(text.data(), text.data() + n, fallback);
        auto b = eng::fromChars(text.data(), text.data() + n, direct);
        EXPECT_EQ(a.ptr - text.data(), static_cast<std::ptrdiff_t>(n > 5 ? 5 : n)) << n;
        EXPECT_EQ(b.ptr, a.ptr) << n;
        EXPECT_EQ(fallback, direct) << n;
    }
    double v = 0;
    eng::fromCharsFallback(text.data(), text.data() + 5, v);
    EXPECT_EQ(v, 12.75);
}

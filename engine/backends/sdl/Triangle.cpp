#include "sdl/Triangle.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
#include <immintrin.h>
#define ENG_AVX2 1
#else
#define ENG_AVX2 0
#endif

namespace eng {

namespace {

// Floor and ceiling of n / d for d > 0.
std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

std::int64_t ceilDiv(std::int64_t n, std::int64_t d) {
    return -floorDiv(-n, d);
}

// n / den truncated as C truncates it, for n that steps by a constant.
class SteppedQuotient {
public:
    SteppedQuotient(std::int64_t n, std::int64_t step, std::int64_t den) : den_(den) {
        q_ = floorDiv(n, den);
        r_ = n - q_ * den;
        qs_ = floorDiv(step, den);
        rs_ = step - qs_ * den;
    }
    // Without branches: which way they go follows the texels, and a CPU
    // that guesses them wrong half the time spends most of a turned
    // image's pixel on it.
    int value() const { return static_cast<int>(q_ + ((q_ < 0) & (r_ != 0))); }
    void step() {
        r_ += rs_;
        const std::int64_t carry = r_ >= den_;
        q_ += qs_ + carry;
        r_ -= den_ & -carry;
    }

    // Moved on k steps at once.
    void advance(std::int64_t k) {
        const std::int64_t r = r_ + k * rs_;
        q_ += k * qs_ + floorDiv(r, den_);
        r_ = r - floorDiv(r, den_) * den_;
    }
    // The quotient truncates as it floors while n >= 0.
    bool flooring() const { return q_ >= 0; }
    std::int64_t quotient() const { return q_; }
    std::int64_t remainder() const { return r_; }
    std::int64_t quotientStep() const { return qs_; }
    std::int64_t remainderStep() const { return rs_; }
    std::int64_t den() const { return den_; }

private:
    std::int64_t den_, q_, r_, qs_, rs_;
};

struct Tint {
    unsigned r, g, b, a;
    bool color, alpha;
    explicit Tint(SDL_Color c)
        : r(c.r),
          g(c.g),
          b(c.b),
          a(c.a),
          color(c.r != 255 || c.g != 255 || c.b != 255),
          alpha(c.a != 255) {}
    bool any() const { return color || alpha; }
};

// The image a span reads: its pixels and its pitch in pixels.
struct Texels {
    const Uint32* pixels;
    std::ptrdiff_t pitch;
    Uint32 at(int x, int y) const { return pixels[y * pitch + x]; }
};

// One texel blended as SDL's triangle blit blends it: modulated, then each
// colour s * a / 255 + d * (255 - a) / 255, the alpha a + d * (255 - a) /
// 255 (which leaves the pixel as it is where a is 0).
inline void putTexel(Uint32 texel, Uint32* at, const Tint& tint) {
    unsigned r = texel & 0xFF, g = texel >> 8 & 0xFF, b = texel >> 16 & 0xFF, a = texel >> 24;
    if (tint.color) {
        r = r * tint.r / 255;
        g = g * tint.g / 255;
        b = b * tint.b / 255;
    }
    if (tint.alpha) a = a * tint.a / 255;
    if (a == 0) return;
    Uint32 px;
    if (a == 255) {
        px = r | g << 8 | b << 16 | 0xFF000000u;
    } else {
        px = *at;
        const unsigned inv = 255 - a;
        px = (r * a / 255 + inv * (px & 0xFF) / 255) |
             (g * a / 255 + inv * (px >> 8 & 0xFF) / 255) << 8 |
             (b * a / 255 + inv * (px >> 16 & 0xFF) / 255) << 16 |
             (a + inv * (px >> 24) / 255) << 24;
    }
    *at = px;
}

// A span of n pixels one texel at a time: the reference.
void spanScalar(const Texels& img, Uint32* out, int n, SteppedQuotient tx, SteppedQuotient ty,
                const Tint& tint) {
    if (n <= 0) return;
    // Where both texel coordinates stay >= 0 along the span (it is
    // straight: its ends tell), truncating is flooring, and the texel is
    // stepped to instead of its coordinates divided out.
    SteppedQuotient endX = tx, endY = ty;
    endX.advance(n - 1);
    endY.advance(n - 1);
    if (tx.flooring() && ty.flooring() && endX.flooring() && endY.flooring()) {
        const Uint32* texel = img.pixels + tx.quotient() + ty.quotient() * img.pitch;
        const std::ptrdiff_t step = tx.quotientStep() + ty.quotientStep() * img.pitch;
        std::int64_t rx = tx.remainder(), ry = ty.remainder();
        const std::int64_t rsx = tx.remainderStep(), rsy = ty.remainderStep();
        const std::int64_t den = tx.den();
        for (int x = 0; x < n; ++x, ++out) {
            putTexel(*texel, out, tint);
            rx += rsx;
            const std::int64_t carryX = rx >= den;
            rx -= den & -carryX;
            ry += rsy;
            const std::int64_t carryY = ry >= den;
            ry -= den & -carryY;
            texel += step + carryX + carryY * img.pitch;
        }
        return;
    }
    for (int x = 0; x < n; ++x, ++out, tx.step(), ty.step())
        putTexel(img.at(tx.value(), ty.value()), out, tint);
}

#ifdef __SSE2__
// x / 255 for x <= 255 * 255 in each 16-bit lane, exactly.
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)),
                          8);
}

// putTexel's sums on two pixels of 16-bit lanes (r, g, b, a each).
inline __m128i blendHalf(__m128i s, __m128i d, __m128i tint, bool tinted) {
    if (tinted) s = div255(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The alpha lane as 255, whose share of a is a itself.
    const __m128i opaqueAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    return _mm_add_epi16(div255(_mm_mullo_epi16(_mm_or_si128(s, opaqueAlpha), a)),
                         div255(_mm_mullo_epi16(d, _mm_xor_si128(a, _mm_set1_epi16(255)))));
}

// Four texels fetched one by one, blended at once.
void spanSse2(const Texels& img, Uint32* out, int n, SteppedQuotient tx, SteppedQuotient ty,
              const Tint& tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i tintLanes = _mm_set_epi16(static_cast<short>(tint.a), static_cast<short>(tint.b),
                                            static_cast<short>(tint.g), static_cast<short>(tint.r),
                                            static_cast<short>(tint.a), static_cast<short>(tint.b),
                                            static_cast<short>(tint.g), static_cast<short>(tint.r));
    const bool tinted = tint.any();
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        Uint32 t[4];
        for (Uint32& texel : t) {
            texel = img.at(tx.value(), ty.value());
            tx.step();
            ty.step();
        }
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t));
        const __m128i srcAlpha = _mm_and_si128(src, alphas);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(srcAlpha, zero)) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(out + k);
        if (!tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(srcAlpha, alphas)) == 0xFFFF) {
            _mm_storeu_si128(at, src);
            continue;
        }
        const __m128i dst = _mm_loadu_si128(at);
        const __m128i lo = blendHalf(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero),
                                     tintLanes, tinted);
        const __m128i hi = blendHalf(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero),
                                     tintLanes, tinted);
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
    spanScalar(img, out + k, n - k, tx, ty, tint);
}
#endif

#if ENG_AVX2
// The eight-pixel step of both texel coordinates, as quotient and
// remainder of the triangle's area.
struct Step8 {
    int qx, rx, qy, ry;
    int ahead;  // about how far the texel is kTexelRowsAhead rows below, in the image's pixels
};

// How many rows ahead the texels and the target are fetched: measured on
// the level complete screen's light, cold and warm, at two scales.
constexpr int kTexelRowsAhead = 4, kTargetRowsAhead = 2;

inline void prefetch(std::uintptr_t at) {
    _mm_prefetch(reinterpret_cast<const char*>(at), _MM_HINT_T0);
}

__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i blendHalf8(__m256i s, __m256i d, __m256i tint,
                                                          bool tinted) {
    if (tinted) s = div255x16(_mm256_mullo_epi16(s, tint));
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i opaqueAlpha =
        _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    return _mm256_add_epi16(
        div255x16(_mm256_mullo_epi16(_mm256_or_si256(s, opaqueAlpha), a)),
        div255x16(_mm256_mullo_epi16(d, _mm256_xor_si256(a, _mm256_set1_epi16(255)))));
}

// C's truncation of q + r / den: a negative quotient with a remainder is
// one more.
__attribute__((target("avx2"))) inline __m256i truncated(__m256i q, __m256i r) {
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_sub_epi32(
        q, _mm256_andnot_si256(_mm256_cmpeq_epi32(r, zero), _mm256_cmpgt_epi32(zero, q)));
}

// Eight pixels at a time: each lane steps its own texel coordinates (the
// quotient and remainder of the area, as the reference does one pixel at
// a time) by eight pixels, the texels are gathered, and eight that are
// all transparent cost no more than that. The span's last pixels go with
// the lanes past its end masked off.
__attribute__((target("avx2"))) void spanAvx2(const Texels& img, Uint32* out, int n,
                                              SteppedQuotient tx, SteppedQuotient ty,
                                              const Tint& tint, const Step8& step8,
                                              std::ptrdiff_t dstPitch) {
    alignas(32) int qx[8], rx[8], qy[8], ry[8];
    for (int i = 0; i < 8; ++i, tx.step(), ty.step()) {
        qx[i] = static_cast<int>(tx.quotient());
        rx[i] = static_cast<int>(tx.remainder());
        qy[i] = static_cast<int>(ty.quotient());
        ry[i] = static_cast<int>(ty.remainder());
    }
    __m256i vqx = _mm256_load_si256(reinterpret_cast<const __m256i*>(qx));
    __m256i vrx = _mm256_load_si256(reinterpret_cast<const __m256i*>(rx));
    __m256i vqy = _mm256_load_si256(reinterpret_cast<const __m256i*>(qy));
    __m256i vry = _mm256_load_si256(reinterpret_cast<const __m256i*>(ry));
    const __m256i den = _mm256_set1_epi32(static_cast<int>(tx.den()));
    const __m256i denLess1 = _mm256_set1_epi32(static_cast<int>(tx.den() - 1));
    const __m256i qsx = _mm256_set1_epi32(step8.qx), rsx = _mm256_set1_epi32(step8.rx);
    const __m256i qsy = _mm256_set1_epi32(step8.qy), rsy = _mm256_set1_epi32(step8.ry);
    const __m256i pitch = _mm256_set1_epi32(static_cast<int>(img.pitch));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i lane = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i ahead = _mm256_set1_epi32(step8.ahead);
    const short tr = static_cast<short>(tint.r), tg = static_cast<short>(tint.g),
                tb = static_cast<short>(tint.b), ta = static_cast<short>(tint.a);
    const __m256i tintLanes =
        _mm256_set_epi16(ta, tb, tg, tr, ta, tb, tg, tr, ta, tb, tg, tr, ta, tb, tg, tr);
    const bool tinted = tint.any();
    auto* base = reinterpret_cast<const int*>(img.pixels);
    for (int k = 0; k < n; k += 8) {
        const __m256i index =
            _mm256_add_epi32(_mm256_mullo_epi32(truncated(vqy, vry), pitch), truncated(vqx, vrx));
        // The rows are walked down a column: what this group's texels
        // and target are a few rows below is fetched while these blend.
        // (A prefetch of an address outside the image does nothing.)
        alignas(32) int later[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(later), _mm256_add_epi32(index, ahead));
        for (int i : later)
            prefetch(reinterpret_cast<std::uintptr_t>(base) + std::uintptr_t(i) * 4);
        prefetch(reinterpret_cast<std::uintptr_t>(out + k) +
                 std::uintptr_t(kTargetRowsAhead * dstPitch));
        const bool whole = n - k >= 8;
        const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - k), lane);
        const __m256i src = whole ? _mm256_i32gather_epi32(base, index, 4)
                                  : _mm256_mask_i32gather_epi32(zero, base, index, inside, 4);
        vrx = _mm256_add_epi32(vrx, rsx);
        const __m256i carryX = _mm256_cmpgt_epi32(vrx, denLess1);
        vrx = _mm256_sub_epi32(vrx, _mm256_and_si256(carryX, den));
        vqx = _mm256_sub_epi32(_mm256_add_epi32(vqx, qsx), carryX);
        vry = _mm256_add_epi32(vry, rsy);
        const __m256i carryY = _mm256_cmpgt_epi32(vry, denLess1);
        vry = _mm256_sub_epi32(vry, _mm256_and_si256(carryY, den));
        vqy = _mm256_sub_epi32(_mm256_add_epi32(vqy, qsy), carryY);

        const __m256i srcAlpha = _mm256_and_si256(src, alphas);
        if (_mm256_testz_si256(src, alphas)) continue;  // all transparent
        auto* at = reinterpret_cast<__m256i*>(out + k);
        if (!tinted && whole && _mm256_movemask_epi8(_mm256_cmpeq_epi32(srcAlpha, alphas)) == -1) {
            _mm256_storeu_si256(at, src);
            continue;
        }
        const __m256i dst = whole ? _mm256_loadu_si256(at)
                                  : _mm256_maskload_epi32(reinterpret_cast<int*>(at), inside);
        const __m256i lo = blendHalf8(_mm256_unpacklo_epi8(src, zero),
                                      _mm256_unpacklo_epi8(dst, zero), tintLanes, tinted);
        const __m256i hi = blendHalf8(_mm256_unpackhi_epi8(src, zero),
                                      _mm256_unpackhi_epi8(dst, zero), tintLanes, tinted);
        const __m256i px = _mm256_packus_epi16(lo, hi);
        if (whole)
            _mm256_storeu_si256(at, px);
        else
            _mm256_maskstore_epi32(reinterpret_cast<int*>(at), inside, px);
    }
}
#endif

#if ENG_AVX2
// blendTinted eight pixels at a time; returns how many it did.
__attribute__((target("avx2"))) int tintedAvx2(const Uint32* s, Uint32* d, int n,
                                               const Tint& tint) {
    const __m256i zero = _mm256_setzero_si256();
    const short tr = static_cast<short>(tint.r), tg = static_cast<short>(tint.g),
                tb = static_cast<short>(tint.b), ta = static_cast<short>(tint.a);
    const __m256i tintLanes =
        _mm256_set_epi16(ta, tb, tg, tr, ta, tb, tg, tr, ta, tb, tg, tr, ta, tb, tg, tr);
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k));
        auto* at = reinterpret_cast<__m256i*>(d + k);
        const __m256i dst = _mm256_loadu_si256(at);
        const __m256i lo = blendHalf8(_mm256_unpacklo_epi8(src, zero),
                                      _mm256_unpacklo_epi8(dst, zero), tintLanes, true);
        const __m256i hi = blendHalf8(_mm256_unpackhi_epi8(src, zero),
                                      _mm256_unpackhi_epi8(dst, zero), tintLanes, true);
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    return k;
}
#endif

}  // namespace

bool texelPathAvailable(TexelPath path) {
    switch (path) {
        case TexelPath::Scalar:
            return true;
        case TexelPath::Sse2:
#ifdef __SSE2__
            return true;
#else
            return false;
#endif
        case TexelPath::Avx2:
#if ENG_AVX2
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

TexelPath bestTexelPath() {
    static const TexelPath best = texelPathAvailable(TexelPath::Avx2)   ? TexelPath::Avx2
                                  : texelPathAvailable(TexelPath::Sse2) ? TexelPath::Sse2
                                                                        : TexelPath::Scalar;
    return best;
}

void blendTriangle(const SDL_Surface* src, SDL_Point s0, SDL_Point s1, SDL_Point s2,
                   SDL_Surface* dst, const SDL_Rect& clip, SDL_Point d0, SDL_Point d1, SDL_Point d2,
                   SDL_Color c, TexelPath path) {
    if (!texelPathAvailable(path)) path = TexelPath::Scalar;
    auto cross = [](const SDL_Point& a, const SDL_Point& b, int x, int y) {
        return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    };
    int area = cross(d0, d1, d2.x, d2.y);
    if (area == 0) return;
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    // The texel coordinates reach their maximum inclusive: one less.
    const int sMaxX = std::max({s0.x, s1.x, s2.x}), sMaxY = std::max({s0.y, s1.y, s2.y});
    if (sMaxX - std::min({s0.x, s1.x, s2.x}) > 0)
        for (SDL_Point* p : {&s0, &s1, &s2})
            if (p->x == sMaxX) --p->x;
    if (sMaxY - std::min({s0.y, s1.y, s2.y}) > 0)
        for (SDL_Point* p : {&s0, &s1, &s2})
            if (p->y == sMaxY) --p->y;
    const SDL_Rect whole{0, 0, dst->w, dst->h};
    SDL_IntersectRect(&box, &whole, &box);
    SDL_IntersectRect(&box, &clip, &box);
    if (box.w <= 0 || box.h <= 0) return;

    const bool clockwise = area > 0;
    area = std::abs(area);
    const int sign = clockwise ? 1 : -1;
    // Edge functions' steps per pixel along x (dx) and y (dy).
    const int dx0 = sign * (d1.y - d2.y) * 2, dx1 = sign * (d2.y - d0.y) * 2,
              dx2 = sign * (d0.y - d1.y) * 2;
    const int dy0 = sign * (d2.x - d1.x) * 2, dy1 = sign * (d0.x - d2.x) * 2,
              dy2 = sign * (d1.x - d0.x) * 2;
    const int px = box.x * 2 + 1, py = box.y * 2 + 1;  // the first pixel's centre
    int row0 = sign * cross(d1, d2, px, py), row1 = sign * cross(d2, d0, px, py),
        row2 = sign * cross(d0, d1, px, py);
    auto topLeft = [clockwise](const SDL_Point& a, const SDL_Point& b) {
        if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
        return (a.y == b.y && b.x < a.x) || a.y < b.y;
    };
    const int bias0 = topLeft(d1, d2) ? 0 : -1, bias1 = topLeft(d2, d0) ? 0 : -1,
              bias2 = topLeft(d0, d1) ? 0 : -1;
    const std::int64_t a0x = s0.x - s2.x, a1x = s1.x - s2.x, a0y = s0.y - s2.y, a1y = s1.y - s2.y;
    // SDL keeps these in an int, wrapping as the machine does.
    const std::int64_t kx =
        static_cast<int>(static_cast<std::uint32_t>(s2.x) * static_cast<std::uint32_t>(area));
    const std::int64_t ky =
        static_cast<int>(static_cast<std::uint32_t>(s2.y) * static_cast<std::uint32_t>(area));
    const std::int64_t stepX = std::int64_t(dx0) * a0x + std::int64_t(dx1) * a1x;
    const std::int64_t stepY = std::int64_t(dx0) * a0y + std::int64_t(dx1) * a1y;

#if ENG_AVX2
    // The lanes keep quotients and remainders in 32 bits: where the area is
    // small enough for a remainder and its step to add up there, and the
    // corners' products did not wrap (the texels inside are then a blend of
    // the corners', inside the image).
    Step8 step8{};
    if (path == TexelPath::Avx2) {
        const bool wrapped = kx != std::int64_t(s2.x) * area || ky != std::int64_t(s2.y) * area;
        const std::int64_t qx8 = floorDiv(8 * stepX, area), qy8 = floorDiv(8 * stepY, area);
        if (area >= (1 << 30) || wrapped || std::abs(qx8) > (1 << 20) || std::abs(qy8) > (1 << 20))
            path = TexelPath::Sse2;
        else {
            // The texel's move one row down, the same column.
            const std::int64_t downX = std::int64_t(dy0) * a0x + std::int64_t(dy1) * a1x;
            const std::int64_t downY = std::int64_t(dy0) * a0y + std::int64_t(dy1) * a1y;
            const std::int64_t ahead =
                kTexelRowsAhead * downX / area + kTexelRowsAhead * downY / area * (src->pitch / 4);
            step8 = Step8{static_cast<int>(qx8), static_cast<int>(8 * stepX - qx8 * area),
                          static_cast<int>(qy8), static_cast<int>(8 * stepY - qy8 * area),
                          static_cast<int>(ahead)};
        }
    }
#endif

    const Tint tint(c);
    const Texels img{static_cast<const Uint32*>(src->pixels), src->pitch / 4};
    // The span of each row inside all three edges.
    struct Span {
        int lo, hi, row0, row1;
    };
    std::vector<Span> spans(static_cast<std::size_t>(box.h));
    for (int y = 0; y < box.h; ++y, row0 += dy0, row1 += dy1, row2 += dy2) {
        std::int64_t lo = 0, hi = box.w - 1;
        bool empty = false;
        for (auto [w, step, bias] : {std::tuple{row0, dx0, bias0}, std::tuple{row1, dx1, bias1},
                                     std::tuple{row2, dx2, bias2}}) {
            const std::int64_t need = -(static_cast<std::int64_t>(w) + bias);  // x * step >= need
            if (step > 0)
                lo = std::max(lo, ceilDiv(need, step));
            else if (step < 0)
                hi = std::min(hi, floorDiv(-need, -step));
            else if (need > 0)
                empty = true;
        }
        if (empty) lo = hi + 1;
        spans[std::size_t(y)] = Span{static_cast<int>(lo), static_cast<int>(hi), row0, row1};
    }
    // In columns a few dozen pixels wide: a turned image is read along its
    // diagonals, and a whole row of the target would touch a new line of
    // the image at every pixel; a column's rows touch the same few again.
    // Eight lanes that fetch the rows below ahead do best on whole rows.
    const int kColumn = path == TexelPath::Avx2 ? box.w : 48;
    for (int bx = 0; bx < box.w; bx += kColumn)
        for (int y = 0; y < box.h; ++y) {
            const Span& sp = spans[std::size_t(y)];
            const int lo = std::max(sp.lo, bx), hi = std::min(sp.hi, bx + kColumn - 1);
            if (lo > hi) continue;
            const std::int64_t w0 = sp.row0 + std::int64_t(lo) * dx0,
                               w1 = sp.row1 + std::int64_t(lo) * dx1;
            const SteppedQuotient tx(w0 * a0x + w1 * a1x + kx, stepX, area);
            const SteppedQuotient ty(w0 * a0y + w1 * a1y + ky, stepY, area);
            Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) +
                                                    std::size_t(box.y + y) * dst->pitch) +
                          box.x + lo;
            const int n = hi - lo + 1;
            switch (path) {
#if ENG_AVX2
                case TexelPath::Avx2:
                    spanAvx2(img, out, n, tx, ty, tint, step8, dst->pitch);
                    break;
#endif
#ifdef __SSE2__
                case TexelPath::Sse2:
                    spanSse2(img, out, n, tx, ty, tint);
                    break;
#endif
                default:
                    spanScalar(img, out, n, tx, ty, tint);
            }
        }
}

void blendTinted(const Uint32* s, Uint32* d, int n, SDL_Color c) {
    const Tint tint(c);
    int k = 0;
#if ENG_AVX2
    if (bestTexelPath() == TexelPath::Avx2) k = tintedAvx2(s, d, n, tint);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i tintLanes = _mm_set_epi16(static_cast<short>(tint.a), static_cast<short>(tint.b),
                                            static_cast<short>(tint.g), static_cast<short>(tint.r),
                                            static_cast<short>(tint.a), static_cast<short>(tint.b),
                                            static_cast<short>(tint.g), static_cast<short>(tint.r));
    for (; k + 4 <= n; k += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        auto* at = reinterpret_cast<__m128i*>(d + k);
        const __m128i dst = _mm_loadu_si128(at);
        const __m128i lo =
            blendHalf(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero), tintLanes, true);
        const __m128i hi =
            blendHalf(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero), tintLanes, true);
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k) putTexel(s[k], d + k, tint);
}

}  // namespace eng

// The software blitter against SDL's own software drawing, on this
// machine's SDL and CPU: every short cut gives SDL's pixels. Images blended
// by their runs (opaque, translucent, of one colour, transparent, cut by a
// clip); a copy at its own size by each way the blitter has; a stretch made
// only for the part that lands on the target; the part a clip leaves of a
// scaled image; turned images by every way this CPU has of fetching and
// blending their texels, over a table of turns, scales and modulations.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "sdl/Blend.h"
#include "sdl/SoftBlit.h"
#include "sdl/Triangle.h"

using namespace eng;

namespace {

Uint32 noise(Uint32& seed) {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8 ^ seed << 13;
}

SDL_Surface* rgba(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

TEST(Blend, RunsBlendAsSdlsBlitAndKnowTheirKinds) {
    // The checks every renderer makes once before it blends by runs, and
    // more modulations: faded, tinted, both, all but gone.
    EXPECT_TRUE(alphaRunsMatchSdl());
    for (SDL_Color mod : {SDL_Color{255, 255, 255, 200}, SDL_Color{255, 196, 64, 77},
                          SDL_Color{90, 200, 255, 255}, SDL_Color{0, 128, 255, 1}})
        EXPECT_TRUE(alphaRunsMatchSdl(mod))
            << int(mod.r) << " " << int(mod.g) << " " << int(mod.b) << " " << int(mod.a);

    // A row of each kind: transparent, opaque, translucent of one colour
    // (16 pixels: a run of its own), translucent of many.
    SDL_Surface* img = rgba(46, 1);
    ASSERT_NE(img, nullptr);
    auto* px = static_cast<Uint32*>(img->pixels);
    for (int x = 0; x < 46; ++x)
        px[x] = x < 10 ? 0u : x < 20 ? 0xFF3366CCu : x < 36 ? 0x4CEEFCFFu : 0x01000000u * x | 0x80u;
    AlphaRuns runs(img);
    EXPECT_EQ(runs.runCount(), 3u);  // the transparent pixels make none
    SDL_Surface* ours = rgba(50, 3);
    SDL_Surface* theirs = rgba(50, 3);
    for (int i = 0; i < 50 * 3; ++i)
        static_cast<Uint32*>(ours->pixels)[i] = static_cast<Uint32*>(theirs->pixels)[i] =
            0x9A000000u + static_cast<Uint32>(i) * 0x010305u;
    const SDL_Rect clip{7, 0, 38, 3};  // cuts the first and the last run
    runs.blend(img, ours, 2, 1, clip);
    SDL_SetSurfaceBlendMode(img, SDL_BLENDMODE_BLEND);
    SDL_SetClipRect(theirs, &clip);
    SDL_Rect at{2, 1, 0, 0};
    ASSERT_EQ(SDL_BlitSurface(img, nullptr, theirs, &at), 0);
    EXPECT_EQ(std::memcmp(ours->pixels, theirs->pixels, std::size_t(ours->pitch) * ours->h), 0);
    for (SDL_Surface* s : {img, ours, theirs}) SDL_FreeSurface(s);
}

TEST(Turned, EveryTexelPathBlendsAsSdlsGeometry) {
    // An image with wide runs of transparent and opaque texels, and
    // translucent ones of every alpha.
    const int iw = 67, ih = 41, tw = 160, th = 120;
    SDL_Surface* img = rgba(iw, ih);
    ASSERT_NE(img, nullptr);
    Uint32 seed = 7;
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x) {
            const Uint32 kind = (x / 9 + y / 5) % 3;
            const Uint32 colour = noise(seed) & 0x00FFFFFFu;
            const Uint32 alpha = kind == 0 ? 0 : kind == 1 ? 255 : noise(seed) & 0xFF;
            static_cast<Uint32*>(img->pixels)[y * img->pitch / 4 + x] = colour | alpha << 24;
        }
    SDL_Surface* start = rgba(tw, th);
    ASSERT_NE(start, nullptr);
    for (int i = 0; i < tw * th; ++i) static_cast<Uint32*>(start->pixels)[i] = noise(seed);

    struct Case {
        float degrees, scale;
        SDL_Color c;
        SDL_Point centre;
    };
    const Case cases[] = {
        {0.f, 1.f, {255, 255, 255, 255}, {80, 60}},  // straight: spans along the rows
        {37.f, 1.f, {255, 255, 255, 255}, {80, 60}},
        {90.f, 1.3f, {255, 255, 255, 255}, {80, 60}},    // a quarter turn, magnified
        {-128.f, 1.7f, {90, 200, 255, 200}, {150, 20}},  // tinted, over two edges
        {200.f, 0.45f, {255, 255, 255, 255}, {70, 50}},  // minified: texels skipped
        {311.f, 2.6f, {255, 255, 255, 77}, {10, 110}},   // faded, mostly off the target
        {15.f, 0.8f, {255, 64, 128, 255}, {90, 70}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.degrees << " degrees, scale " << k.scale);
        const float rad = k.degrees * 3.14159265f / 180.f;
        const float cx = std::cos(rad) * k.scale, sy = std::sin(rad) * k.scale;
        const float corner[4][2] = {{0, float(ih)}, {float(iw), float(ih)}, {float(iw), 0}, {0, 0}};
        SDL_Vertex v[4];
        SDL_Point d[4], s[4];
        for (int i = 0; i < 4; ++i) {
            const float x = corner[i][0] - iw / 2.f, y = corner[i][1] - ih / 2.f;
            const int px = k.centre.x + static_cast<int>(std::lround(x * cx - y * sy));
            const int py = k.centre.y + static_cast<int>(std::lround(x * sy + y * cx));
            v[i].position = {float(px), float(py)};
            v[i].color = k.c;
            v[i].tex_coord = {corner[i][0] / iw, corner[i][1] / ih};
            d[i] = SDL_Point{px * 2, py * 2};
            s[i] = SDL_Point{static_cast<int>(corner[i][0]), static_cast<int>(corner[i][1])};
        }
        SDL_Surface* theirs = SDL_DuplicateSurface(start);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(theirs);
        ASSERT_NE(r, nullptr);
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, img);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        const int first[3] = {0, 1, 2}, second[3] = {0, 2, 3};
        SDL_RenderGeometry(r, t, v, 4, first, 3);
        SDL_RenderGeometry(r, t, v, 4, second, 3);
        SDL_RenderPresent(r);
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);

        int paths = 0;
        for (TexelPath path : {TexelPath::Scalar, TexelPath::Sse2, TexelPath::Avx2}) {
            if (!texelPathAvailable(path)) continue;
            ++paths;
            SCOPED_TRACE(testing::Message() << "path " << static_cast<int>(path));
            SDL_Surface* ours = SDL_DuplicateSurface(start);
            const SDL_Rect all{0, 0, tw, th};
            blendTriangle(img, s[0], s[1], s[2], ours, all, d[0], d[1], d[2], k.c, path);
            blendTriangle(img, s[0], s[2], s[3], ours, all, d[0], d[2], d[3], k.c, path);
            int differ = 0;
            for (int i = 0; i < tw * th; ++i)
                differ += static_cast<Uint32*>(ours->pixels)[i] !=
                          static_cast<Uint32*>(theirs->pixels)[i];
            EXPECT_EQ(differ, 0);
            // Something was drawn at all.
            EXPECT_NE(std::memcmp(ours->pixels, start->pixels, std::size_t(ours->pitch) * th), 0);
            SDL_FreeSurface(ours);
        }
        EXPECT_GE(paths, 1);
        SDL_FreeSurface(theirs);
    }
    SDL_FreeSurface(start);
    SDL_FreeSurface(img);
}

// Pixels that differ between two RGBA32 surfaces of the same size.
int differing(const SDL_Surface* a, const SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            n += static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x] !=
                 static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
    return n;
}

SDL_Surface* noisy(int w, int h, Uint32 seed, bool translucent) {
    SDL_Surface* s = rgba(w, h);
    auto* p = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < w * h; ++i) {
        p[i] = noise(seed);
        if (!translucent) p[i] |= 0xFF000000u;
    }
    return s;
}

TEST(SoftBlit, AStretchedWindowIsThatPartOfSdlsWholeStretch) {
    const int rounding = sdlStretchRounding();
    ASSERT_GT(rounding, 0) << "no rounding gives the pixels of this SDL's stretch";
    struct Case {
        int srcW, srcH, w, h;
        SDL_Rect window;
    };
    // Up, down and each way; windows on the edges that hold the edge
    // pixel, inside, one pixel, and the whole.
    const Case cases[] = {
        {37, 29, 300, 200, {0, 0, 40, 30}},   {37, 29, 300, 200, {260, 170, 40, 30}},
        {37, 29, 300, 200, {101, 57, 90, 1}}, {64, 48, 21, 17, {0, 0, 21, 17}},
        {64, 48, 21, 17, {20, 16, 1, 1}},     {2, 2, 55, 9, {3, 0, 50, 9}},
        {90, 12, 31, 70, {5, 33, 26, 37}},    {40, 40, 41, 39, {1, 1, 39, 37}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.srcW << "x" << k.srcH << " to " << k.w << "x" << k.h
                                        << " window " << k.window.x << "," << k.window.y);
        SDL_Surface* img = noisy(k.srcW, k.srcH, 99u + static_cast<Uint32>(k.w), true);
        SDL_Surface* whole = rgba(k.w, k.h);
        SDL_Rect all{0, 0, k.srcW, k.srcH};
        ASSERT_EQ(SDL_SoftStretchLinear(img, &all, whole, nullptr), 0);
        SDL_Surface* ours = rgba(k.window.w, k.window.h);
        stretchWindow(img, k.w, k.h, k.window, ours, rounding);
        SDL_Surface* theirs = rgba(k.window.w, k.window.h);
        SDL_Rect from = k.window;
        SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
        ASSERT_EQ(SDL_BlitSurface(whole, &from, theirs, nullptr), 0);
        EXPECT_EQ(differing(ours, theirs), 0);
        for (SDL_Surface* s : {img, whole, ours, theirs}) SDL_FreeSurface(s);
    }
}

TEST(SoftBlit, ACopyAtItsOwnSizeIsSdlsBlitWhicheverWayItGoes) {
    // Unblended rows, blended by runs (faded, tinted, plain), blended by
    // SDL for want of runs; whole, under a clip, partly off the target.
    struct Case {
        SDL_BlendMode mode;
        SDL_Color mod;
        bool runs;
        SDL_Rect at;
        bool clipped;
    };
    const SDL_Color plain{255, 255, 255, 255};
    const Case cases[] = {
        {SDL_BLENDMODE_NONE, plain, false, {5, 4, 0, 0}, false},
        {SDL_BLENDMODE_NONE, plain, false, {-7, 30, 0, 0}, true},
        {SDL_BLENDMODE_BLEND, plain, true, {5, 4, 0, 0}, false},
        {SDL_BLENDMODE_BLEND, plain, true, {60, -6, 0, 0}, true},
        {SDL_BLENDMODE_BLEND, SDL_Color{255, 255, 255, 120}, true, {9, 11, 0, 0}, true},
        {SDL_BLENDMODE_BLEND, SDL_Color{255, 196, 64, 77}, true, {-3, -2, 0, 0}, false},
        {SDL_BLENDMODE_BLEND, SDL_Color{200, 90, 30, 255}, false, {20, 20, 0, 0}, true},
    };
    const SDL_Rect clip{12, 8, 50, 33};
    int i = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "case " << i++);
        SDL_Surface* img = noisy(41, 27, 7u, k.mode == SDL_BLENDMODE_BLEND);
        if (k.mode == SDL_BLENDMODE_BLEND) {
            // Runs of every kind: transparent and opaque pixels among the rest.
            auto* p = static_cast<Uint32*>(img->pixels);
            for (int j = 0; j < 41 * 27; j += 3) p[j] &= j % 2 ? 0x00FFFFFFu : 0xFFFFFFFFu;
            for (int j = 1; j < 41 * 27; j += 5) p[j] |= 0xFF000000u;
        }
        SDL_Surface* start = noisy(80, 50, 3u, false);
        SDL_Surface* ours = SDL_DuplicateSurface(start);
        SDL_Surface* theirs = SDL_DuplicateSurface(start);
        SDL_SetSurfaceBlendMode(img, k.mode);
        SDL_SetSurfaceColorMod(img, k.mod.r, k.mod.g, k.mod.b);
        SDL_SetSurfaceAlphaMod(img, k.mod.a);
        SoftBlitter blitter(ours);
        std::shared_ptr<AlphaRuns> runs;
        blitter.blit(img, k.runs ? &runs : nullptr, k.at, k.clipped ? &clip : nullptr);
        EXPECT_EQ(runs != nullptr, k.runs && k.mode == SDL_BLENDMODE_BLEND);
        SDL_SetClipRect(theirs, k.clipped ? &clip : nullptr);
        SDL_Rect to = k.at;
        ASSERT_EQ(SDL_BlitSurface(img, nullptr, theirs, &to), 0);
        EXPECT_EQ(differing(ours, theirs), 0);
        EXPECT_NE(differing(ours, start), 0);  // something was drawn at all
        for (SDL_Surface* s : {img, start, ours, theirs}) SDL_FreeSurface(s);
    }
}

TEST(SoftBlit, TheClippedPartOfAScaledImageIsWhatSdlsScaledBlitTakes) {
    // The part scaled on its own and put down unclipped gives the pixels
    // of the whole image scaled under the clip.
    struct Case {
        SDL_Rect dst, clip;
        bool shows;
    };
    // Both within the 64 x 48 target, as the renderer asks it: the clip
    // cutting each side, a corner; a pixel too small for a source pixel, and
    // one missing the image.
    const Case cases[] = {
        {{2, 3, 60, 44}, {0, 0, 30, 48}, true},  {{10, 10, 33, 21}, {20, 14, 9, 30}, true},
        {{3, 1, 41, 46}, {5, 5, 50, 20}, true},  {{0, 0, 17, 48}, {2, 20, 40, 28}, true},
        {{7, 9, 50, 30}, {30, 20, 1, 1}, false}, {{1, 1, 20, 20}, {30, 30, 10, 10}, false},
    };
    SDL_Surface* img = noisy(23, 19, 11u, false);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "dst " << k.dst.x << "," << k.dst.y << " clip "
                                        << k.clip.x << "," << k.clip.y);
        SDL_Rect part, to;
        EXPECT_EQ(scaledPart(img->w, img->h, k.dst, k.clip, part, to), k.shows);
        SDL_Surface* start = noisy(64, 48, 5u, false);
        SDL_Surface* ours = SDL_DuplicateSurface(start);
        SDL_Surface* theirs = SDL_DuplicateSurface(start);
        SDL_Rect at = to;
        if (k.shows) {
            ASSERT_EQ(SDL_LowerBlitScaled(img, &part, ours, &at), 0);
        }
        SDL_SetClipRect(theirs, &k.clip);
        SDL_Rect dst = k.dst;
        ASSERT_EQ(SDL_BlitScaled(img, nullptr, theirs, &dst), 0);
        EXPECT_EQ(differing(ours, theirs), 0);  // where nothing shows, SDL draws nothing
        for (SDL_Surface* s : {start, ours, theirs}) SDL_FreeSurface(s);
    }
    SDL_FreeSurface(img);
}

}  // namespace

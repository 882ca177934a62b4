// Turned images: every way this CPU has of fetching and blending their
// texels gives the pixels of SDL's own software geometry, over a table of
// turns, scales and modulations, on a noisy target and cut by its edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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

}  // namespace

// Images blended by their runs: the same pixels as SDL's own blit of the
// same image, wherever the runs go (opaque, translucent, of one colour,
// transparent, cut by a clip), on this machine's SDL and CPU.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "sdl/Blend.h"

using namespace eng;

namespace {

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
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 46, 1, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(img, nullptr);
    auto* px = static_cast<Uint32*>(img->pixels);
    for (int x = 0; x < 46; ++x)
        px[x] = x < 10 ? 0u : x < 20 ? 0xFF3366CCu : x < 36 ? 0x4CEEFCFFu : 0x01000000u * x | 0x80u;
    AlphaRuns runs(img);
    EXPECT_EQ(runs.runCount(), 3u);  // the transparent pixels make none
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 50, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 50, 3, 32, SDL_PIXELFORMAT_RGBA32);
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

}  // namespace

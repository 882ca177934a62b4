// Decoded pictures: the fast PNG decoder gives SDL_image's pixels for every
// kind of PNG, and the cache shares a picture while it is used, keeps it
// after within its budget, and notices a file that changed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "sdl/PictureCache.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

const fs::path kPngs = fs::path(BRAINVALE_TEST_DATA) / "png";

bool samePixels(const std::shared_ptr<Picture>& pa, const std::shared_ptr<Picture>& pb) {
    const SDL_Surface* a = pa->surface();
    const SDL_Surface* b = pb->surface();
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch,
                        std::size_t(a->w) * 4) != 0)
            return false;
    return true;
}

TEST(Pictures, EveryKindOfPngDecodesToSdlImagesPixels) {
    // Grey of 1, 8 and 16 bits, with alpha or a transparent value; palettes
    // of 2, 4 and 8 bits, with transparency; RGB, RGBA; interlaced.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kPngs)) {
        SCOPED_TRACE(entry.path().filename().string());
        if (entry.path().filename() == "gray8_trns.png") {
            // SDL_image (libpng) gives grey with a transparent value false
            // colours; the value itself is what a PNG means.
            const auto picture = decodePicture(entry.path().string(), 4096);
            ASSERT_NE(picture, nullptr);
            const SDL_Surface* ours = picture->surface();
            int wrong = 0;
            for (int y = 0; y < ours->h; ++y)
                for (int x = 0; x < ours->w; ++x) {
                    const Uint8* p =
                        static_cast<const Uint8*>(ours->pixels) + y * ours->pitch + x * 4;
                    const int grey = (x * 20 + y * 3) % 256;
                    wrong += p[0] != grey || p[1] != grey || p[2] != grey ||
                             p[3] != (grey == 60 ? 0 : 255);
                }
            EXPECT_EQ(wrong, 0);
            ++files;
            continue;
        }
        const auto ours = decodePicture(entry.path().string(), 4096);
        const auto theirs = decodePictureWithSdlImage(entry.path().string(), 4096);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(ours->surface()->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        EXPECT_TRUE(samePixels(ours, theirs));
        ++files;
    }
    EXPECT_GE(files, 14);
}

TEST(Pictures, TooLargeDamagedOrMissingDecodesToNothing) {
    const fs::path dir = fs::temp_directory_path() / ("bv-pictures-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string png;
    {
        std::ifstream in(kPngs / "rgba8.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A byte of the compressed pixels changed, one of the stream's end, a
    // file cut short: each fails, as with SDL_image.
    for (std::size_t at : {png.size() / 2, png.size() - 18, png.size() - 14}) {
        std::string damaged = png;
        damaged[at] ^= 0x5a;
        std::ofstream(dir / ("damaged" + std::to_string(at) + ".png"), std::ios::binary) << damaged;
    }
    std::ofstream(dir / "cut.png", std::ios::binary) << png.substr(0, png.size() / 2);
    std::ofstream(dir / "none.png", std::ios::binary) << "";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(decodePicture(entry.path().string(), 4096), nullptr);
        EXPECT_EQ(decodePictureWithSdlImage(entry.path().string(), 4096), nullptr);
        ++files;
    }
    EXPECT_EQ(files, 5);
    EXPECT_EQ(decodePicture((dir / "missing.png").string(), 4096), nullptr);
    // 13 x 11 pixels: larger than a limit of 12.
    EXPECT_EQ(decodePicture((kPngs / "rgba8.png").string(), 12), nullptr);
    EXPECT_EQ(decodePictureWithSdlImage((kPngs / "rgba8.png").string(), 12), nullptr);
    fs::remove_all(dir);
}

TEST(Pictures, TheCacheSharesKeepsWithinItsBudgetAndSeesAChangedFile) {
    const fs::path dir = fs::temp_directory_path() / ("bv-cache-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string a = (dir / "a.png").string(), b = (dir / "b.png").string(),
                      c = (dir / "c.png").string();
    fs::copy_file(kPngs / "rgba8.png", a);
    fs::copy_file(kPngs / "rgb8.png", b);
    fs::copy_file(kPngs / "palette8.png", c);
    const std::size_t onePicture = 13 * 11 * 4;
    PictureCache cache(2 * onePicture);

    // Shared while used: one decode.
    auto a1 = cache.load(a, 4096);
    auto a2 = cache.load(a, 4096);
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(cache.decodes(), 1u);
    a1 = a2 = nullptr;
    // Kept when no one uses it, within the budget.
    EXPECT_EQ(cache.unusedBytes(), onePicture);
    cache.load(a, 4096);
    EXPECT_EQ(cache.decodes(), 1u);
    EXPECT_EQ(cache.hits(), 2u);

    // Over the budget, a picture loaded once goes before one loaded again.
    cache.load(b, 4096);
    cache.load(c, 4096);
    cache.trim();
    EXPECT_EQ(cache.unusedBytes(), 2 * onePicture);
    EXPECT_EQ(cache.size(), 2u);
    cache.load(a, 4096);
    EXPECT_EQ(cache.decodes(), 3u) << "a was given up instead of b";
    // A picture in use is never given up, whatever the budget.
    PictureCache none(0);
    auto kept = none.load(a, 4096);
    none.trim();
    EXPECT_EQ(none.size(), 1u);
    kept = nullptr;
    none.trim();
    EXPECT_EQ(none.size(), 0u);

    // A file written anew is decoded anew.
    auto before = cache.load(a, 4096);
    fs::copy_file(kPngs / "gray8.png", a, fs::copy_options::overwrite_existing);
    fs::last_write_time(a, fs::last_write_time(a) + std::chrono::seconds(2));
    auto after = cache.load(a, 4096);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(before, after);
    EXPECT_TRUE(samePixels(after, decodePicture((kPngs / "gray8.png").string(), 4096)));
    fs::remove_all(dir);
}

}  // namespace

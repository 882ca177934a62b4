// Shared by the backend tests: a scratch asset folder with generated images,
// a minimal application, and pixel access to headless screenshots.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "eng/Engine.h"
#include "eng/Headless.h"

namespace backend_test {

// Fills rows [y0, y1) (top-down) of an RGBA32 surface.
inline void fillRows(SDL_Surface* s, int y0, int y1, int x0, int x1, SDL_Color c) {
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

inline SDL_Surface* newSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
}

class TestApp : public eng::Application {
public:
    std::function<eng::Scene*()> build;
    eng::FitPolicy policy = eng::FitPolicy::FixedWidth;
    bool applicationDidFinishLaunching() override {
        auto* d = eng::Director::getInstance();
        d->getView()->setDesignResolutionSize(1080, 1920, policy);
        d->setAnimationInterval(0.025);
        if (build) d->runWithScene(build());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class Pixels {
public:
    explicit Pixels(const std::string& png) {
        if (SDL_Surface* raw = IMG_Load(png.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Pixels() {
        if (s_) SDL_FreeSurface(s_);
    }
    bool ok() const { return s_ != nullptr; }
    int width() const { return s_->w; }
    int height() const { return s_->h; }
    eng::Color4 at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* s_ = nullptr;
};

inline ::testing::AssertionResult near(eng::Color4 got, eng::Color4 want, int tol = 4) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), wanted ("
           << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

// The test font's full path; labels take fonts relative to the asset root,
// so Scratch::font() copies it there.
inline std::string testFont() {
    return std::string(BRAINVALE_TEST_DATA) + "/DejaVuSansMono.ttf";
}

// A scratch folder that is the asset root and the data directory.
class Scratch {
public:
    Scratch() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bv-backend-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        previousRoot_ = eng::Assets::getRoot();
    }
    ~Scratch() {
        eng::Assets::setRoot(previousRoot_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& rel) const { return dir_ + "/" + rel; }
    // Writes an image made by `paint` as <dir>/<rel>.
    void image(const std::string& rel, int w, int h,
               const std::function<void(SDL_Surface*)>& paint) {
        SDL_Surface* s = newSurface(w, h);
        paint(s);
        std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
        IMG_SavePNG(s, path(rel).c_str());
        SDL_FreeSurface(s);
    }
    // Puts the test font in the asset root; returns its asset path.
    std::string font() const {
        std::filesystem::copy_file(testFont(), path("font.ttf"),
                                   std::filesystem::copy_options::overwrite_existing);
        return "font.ttf";
    }
    eng::HeadlessOptions options(eng::Size frame) const {
        eng::HeadlessOptions o;
        o.config.name = "test";
        o.config.settingsHeader = "test-settings 1";
        o.config.designSize = eng::Size(1080, 1920);
        o.frameSize = frame;
        o.assetRoot = dir_;
        o.dataDir = dir_;
        return o;
    }

private:
    std::string dir_;
    std::string previousRoot_;
};

}  // namespace backend_test

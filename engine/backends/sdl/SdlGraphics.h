// Image decoding and text rasterising with SDL_image and SDL_ttf. Needs no
// display, so the headless backend uses it too.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "eng/Platform.h"

namespace eng {

// Pixels in an RGBA32 surface. The token lets renderers notice that the
// data they uploaded has gone (a new object may reuse the address).
class Picture;
class PictureCache;

class SdlTextureData : public TextureData {
public:
    explicit SdlTextureData(SDL_Surface* rgba);  // takes ownership
    // A picture of `cache` (shared with it), which is told when this goes.
    SdlTextureData(std::shared_ptr<const Picture> picture, std::weak_ptr<PictureCache> cache);
    ~SdlTextureData() override;
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    SDL_Surface* surface() const { return surface_; }
    std::weak_ptr<void> token() const { return token_; }

private:
    SDL_Surface* surface_;
    std::shared_ptr<void> token_;
    std::shared_ptr<const Picture> picture_;  // the surface's owner, when it has one
    std::weak_ptr<PictureCache> cache_;
};

class SdlGraphics : public Graphics {
public:
    SdlGraphics();
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    std::unique_ptr<TextureData> loadImage(const std::string& fullPath) override;
    std::unique_ptr<TextureData> makeSolid(int w, int h, Color4 c) override;
    Size measureText(const std::string& text, const TextStyle& style) override;
    std::unique_ptr<TextureData> rasterText(const std::string& text,
                                            const TextStyle& style) override;
    bool fontUsable(const std::string& fullPath) override;

    std::size_t openFontCount() const { return fonts_.size(); }
    // The decoded pictures kept across scenes.
    PictureCache& pictures() { return *pictures_; }

private:
    struct Layout {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int width = 0;  // of the whole raster, outline included
        int height = 0;
        int lineSkip = 0;
    };
    TTF_Font* font(const std::string& path, float size, bool bold = false, int outline = 0);
    Layout layout(TTF_Font* f, const std::string& text, const TextStyle& style);
    int textWidth(TTF_Font* f, const std::string& s);

    std::map<std::tuple<std::string, int, int, int>, TTF_Font*> fonts_;  // path, pt, style, outline
    bool ttfReady_ = false;
    std::shared_ptr<PictureCache> pictures_;
};

// A fresh RGBA32 surface, cleared to transparent.
SDL_Surface* makeRgbaSurface(int w, int h);

}  // namespace eng

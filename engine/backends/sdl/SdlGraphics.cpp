#include "sdl/SdlGraphics.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "sdl/PictureCache.h"

namespace eng {

SDL_Surface* makeRgbaSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 0), std::max(h, 0), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return s;
}

SdlTextureData::SdlTextureData(SDL_Surface* rgba)
    : surface_(rgba), token_(std::make_shared<char>(0)) {}

SdlTextureData::SdlTextureData(std::shared_ptr<const Picture> picture,
                               std::weak_ptr<PictureCache> cache)
    : surface_(picture->surface()),
      token_(std::make_shared<char>(0)),
      picture_(std::move(picture)),
      cache_(std::move(cache)) {}

SdlTextureData::~SdlTextureData() {
    if (picture_) {
        picture_.reset();
        if (auto cache = cache_.lock()) cache->trim();
        return;
    }
    SDL_FreeSurface(surface_);
}

SdlGraphics::SdlGraphics() : pictures_(std::make_shared<PictureCache>()) {
    // TTF_Init counts its callers, so several owners may share it.
    ttfReady_ = TTF_Init() == 0;
#ifdef __GLIBC__
    // Decoded images are blocks of megabytes. Once one such block is freed,
    // glibc raises its mmap threshold and carves the next ones out of the
    // heap, which fragments and keeps the high-water mark resident after
    // every scene change. A fixed threshold keeps each big block in its own
    // mapping, given back to the system when the image goes.
    static const bool tuned = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)tuned;
#endif
}

SdlGraphics::~SdlGraphics() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

namespace {
// No picture of the game comes near this; a header that claims more is
// damaged or hostile, and decoding it would take seconds and gigabytes.
constexpr int kMaxImageSide = 4096;
}  // namespace

std::unique_ptr<TextureData> SdlGraphics::loadImage(const std::string& fullPath) {
    std::shared_ptr<Picture> picture = pictures_->load(fullPath, kMaxImageSide);
    if (!picture) return nullptr;
    return std::make_unique<SdlTextureData>(std::move(picture), pictures_);
}

std::unique_ptr<TextureData> SdlGraphics::makeSolid(int w, int h, Color4 c) {
    SDL_Surface* s = makeRgbaSurface(w, h);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return std::make_unique<SdlTextureData>(s);
}

TTF_Font* SdlGraphics::font(const std::string& path, float size, bool bold, int outline) {
    if (!ttfReady_ || path.empty()) return nullptr;
    int pt = std::max(1, static_cast<int>(std::lround(size)));
    // A font of its own for each style and outline: SDL_ttf empties a
    // font's glyph cache whenever either changes, and a label's outline
    // pass then its fill would render and hint every glyph again each time.
    const int style = bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    auto key = std::make_tuple(path, pt, style, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pt);
    // Failures are not cached: the caller logs, and a font that appears
    // later (or never) costs only a failed open.
    if (!f) return nullptr;
    if (style != TTF_STYLE_NORMAL) TTF_SetFontStyle(f, style);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_.emplace(key, f);
    return f;
}

bool SdlGraphics::fontUsable(const std::string& fullPath) {
    return font(fullPath, 12.f) != nullptr;
}

int SdlGraphics::textWidth(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

namespace {

// Byte length of the UTF-8 sequence that starts with c.
std::size_t utf8Len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c >> 5) == 0x6) return 2;
    if ((c >> 4) == 0xE) return 3;
    if ((c >> 3) == 0x1E) return 4;
    return 1;
}

}  // namespace

SdlGraphics::Layout SdlGraphics::layout(TTF_Font* f, const std::string& text,
                                        const TextStyle& style) {
    Layout out;
    const int outline = std::max(0, style.outlineWidth);
    const int wrap = style.wrapWidth > 0.f ? static_cast<int>(std::floor(style.wrapWidth)) : 0;

    auto pushLine = [&](std::string line) {
        out.widths.push_back(textWidth(f, line));
        out.lines.push_back(std::move(line));
    };

    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? nl : nl - start);
        if (wrap <= 0) {
            pushLine(para);
        } else {
            // Greedy word wrap; a word wider than the line is broken
            // between characters.
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? sp : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                std::string candidate = line.empty() ? word : line + " " + word;
                if (textWidth(f, candidate) <= wrap) {
                    line = std::move(candidate);
                    continue;
                }
                if (!line.empty()) pushLine(line);
                line.clear();
                while (textWidth(f, word) > wrap) {
                    std::size_t cut = 0;
                    while (cut < word.size()) {
                        std::size_t next = cut + utf8Len(static_cast<unsigned char>(word[cut]));
                        if (cut > 0 && textWidth(f, word.substr(0, next)) > wrap) break;
                        cut = next;
                    }
                    pushLine(word.substr(0, cut));
                    word = word.substr(cut);
                }
                line = word;
            }
            pushLine(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }

    int maxW = 0;
    for (int w : out.widths) maxW = std::max(maxW, w);
    if (wrap > 0) maxW = std::max(maxW, wrap);
    out.lineSkip = TTF_FontLineSkip(f);
    int n = static_cast<int>(out.lines.size());
    out.width = maxW + 2 * outline;
    out.height = (n - 1) * out.lineSkip + TTF_FontHeight(f) + 2 * outline;
    return out;
}

Size SdlGraphics::measureText(const std::string& text, const TextStyle& style) {
    TTF_Font* f = font(style.fontPath, style.size, style.bold);
    if (!f) return {};
    Layout l = layout(f, text, style);
    return {static_cast<float>(l.width), static_cast<float>(l.height)};
}

std::unique_ptr<TextureData> SdlGraphics::rasterText(const std::string& text,
                                                     const TextStyle& style) {
    TTF_Font* f = font(style.fontPath, style.size, style.bold);
    if (!f) return nullptr;
    Layout l = layout(f, text, style);
    SDL_Surface* out = makeRgbaSurface(l.width, l.height);
    if (!out) return nullptr;
    const int outline = std::max(0, style.outlineWidth);
    const int inner = l.width - 2 * outline;
    const SDL_Color fill{style.color.r, style.color.g, style.color.b, 255};
    const SDL_Color edge{style.outlineColor.r, style.outlineColor.g, style.outlineColor.b,
                         style.outlineColor.a};

    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const std::string& line = l.lines[i];
        if (line.empty()) continue;
        int x = 0;
        if (style.hAlign == TextHAlign::Center) x = (inner - l.widths[i]) / 2;
        if (style.hAlign == TextHAlign::Right) x = inner - l.widths[i];
        int y = static_cast<int>(i) * l.lineSkip;

        // The outline pass first (its glyphs are `outline` larger on every
        // side), then the fill on top of it.
        SDL_Surface* line32 =
            makeRgbaSurface(l.widths[i] + 2 * outline + 4, TTF_FontHeight(f) + 2 * outline);
        if (!line32) continue;
        TTF_Font* edged =
            outline > 0 ? font(style.fontPath, style.size, style.bold, outline) : nullptr;
        if (edged) {
            if (SDL_Surface* o = TTF_RenderUTF8_Blended(edged, line.c_str(), edge)) {
                SDL_SetSurfaceBlendMode(o, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(o, nullptr, line32, nullptr);
                SDL_FreeSurface(o);
            }
        }
        if (SDL_Surface* g = TTF_RenderUTF8_Blended(f, line.c_str(), fill)) {
            SDL_SetSurfaceBlendMode(g, outline > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_Rect at{outline, outline, 0, 0};
            SDL_BlitSurface(g, nullptr, line32, &at);
            SDL_FreeSurface(g);
        }
        SDL_SetSurfaceBlendMode(line32, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, y, 0, 0};
        SDL_BlitSurface(line32, nullptr, out, &dst);
        SDL_FreeSurface(line32);
    }

    // The text colour's alpha scales the whole raster.
    if (style.color.a < 255 && SDL_LockSurface(out) == 0) {
        for (int yy = 0; yy < out->h; ++yy) {
            auto* row = static_cast<uint8_t*>(out->pixels) + yy * out->pitch;
            for (int xx = 0; xx < out->w; ++xx)
                row[xx * 4 + 3] = row[xx * 4 + 3] * style.color.a / 255;
        }
        SDL_UnlockSurface(out);
    }
    return std::make_unique<SdlTextureData>(out);
}

}  // namespace eng

// What a backend provides to the engine core: clock, audio, image and text
// loading, and drawing. The core never includes a backend's headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/Audio.h"
#include "eng/Types.h"

namespace eng {

// Backend-owned pixel data (decoded image, rasterised text). Its pixels
// never change: new pixels are a new TextureData, with a new serial, which
// is how a frame's draw calls tell a replaced image from the same one.
class TextureData {
public:
    TextureData();
    virtual ~TextureData() = default;
    TextureData(const TextureData&) = delete;
    TextureData& operator=(const TextureData&) = delete;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Unique in the process, never reused (an address may be).
    std::uint64_t serial() const { return serial_; }

private:
    std::uint64_t serial_;
};

struct TextStyle {
    std::string fontPath;  // full path (already resolved)
    float size = 12.f;
    Color4 color{255, 255, 255, 255};
    Color4 outlineColor{0, 0, 0, 255};
    int outlineWidth = 0;
    bool bold = false;
    TextHAlign hAlign = TextHAlign::Left;
    float wrapWidth = 0.f;  // 0 = no wrapping
};

// Loads pixels. Implementations return null on failure; the core then
// logs and uses a placeholder.
class Graphics {
public:
    virtual ~Graphics() = default;
    virtual std::unique_ptr<TextureData> loadImage(const std::string& fullPath) = 0;
    virtual std::unique_ptr<TextureData> makeSolid(int w, int h, Color4 c) = 0;
    // Size of the text as rasterText would draw it, in pixels.
    virtual Size measureText(const std::string& text, const TextStyle& style) = 0;
    virtual std::unique_ptr<TextureData> rasterText(const std::string& text,
                                                    const TextStyle& style) = 0;
    // False when the font cannot be loaded (the label then draws nothing
    // but keeps an estimated size).
    virtual bool fontUsable(const std::string& fullPath) = 0;
};

// Draws one frame. World space is design units (y up); the renderer owns
// the mapping to screen pixels through the view's fit.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    // The texture's pixel rectangle mapped by `toWorld` (node space, with
    // the image's lower-left at (0, 0)), modulated by colour and opacity.
    virtual void drawTexture(TextureData& tex, const Affine& toWorld, Color3 color,
                             uint8_t opacity) = 0;
    virtual void fillRect(const Affine& toWorld, Size size, Color4 color, uint8_t opacity) = 0;
    // Clip to a world-space rectangle (axis-aligned) until popClip.
    virtual void pushClip(const Rect& world) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;

    // Drawing only what changed (Director::present). Before the director
    // draws its frame `frame` it says here where that frame differs from its
    // frame `since`: `damage`, world rectangles (empty: everywhere). A
    // renderer whose target still shows frame `since` may repaint only
    // there; any other draws the whole frame. The default draws it whole.
    virtual void prepareFrame(std::uint64_t frame, std::uint64_t since,
                              const std::vector<Rect>& damage) {
        (void)frame, (void)since, (void)damage;
    }
    // The director's frame the target shows: the one prepareFrame named if
    // it was then drawn, 0 once a frame is drawn without it (or never). The
    // director presents nothing while its last frame is shown and nothing
    // changed; a renderer that keeps 0 is drawn every frame.
    virtual std::uint64_t shownFrame() const { return 0; }
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual double wallClock() const = 0;
    virtual AudioPlayer& audio() = 0;
    virtual Graphics& graphics() = 0;
    // The folder where the settings file lives (created if missing).
    virtual std::string dataDir() const = 0;
};

}  // namespace eng

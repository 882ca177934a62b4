// Labels: TrueType text, rasterised by the backend.
#pragma once

#include <cstdint>
#include <string>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

struct TextStyle;

// A TrueType text label. Re-rasterised only when something that shows
// changes (text, font, size, colour, outline, bold, alignment, width).
class Label : public Node {
public:
    // dimensions (0, 0): the label takes the size of its text.
    static Label* createWithTTF(const std::string& text, const std::string& fontPath,
                                float fontSize, const Size& dimensions = Size(0, 0),
                                TextHAlign h = TextHAlign::Left, TextVAlign v = TextVAlign::Top);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontPath() const { return fontPath_; }
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4& c);
    const Color4& getTextColor() const { return textColor_; }
    void enableOutline(const Color4& c, int width);
    void enableBold();
    void setHorizontalAlignment(TextHAlign h);
    // Wrap width; 0 = no wrapping. Height 0 = no limit.
    void setDimensions(float width, float height);
    void setColor(const Color3& c) override;  // same as the text colour's rgb
    void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) override;
    std::string_view kind() const override { return "Label"; }

    // How many times any label has rasterised its text (for performance
    // checks: steady state must not add to it).
    static std::uint64_t rasterCount();

protected:
    friend class Maker;
    Label();
    ~Label() override;
    bool initWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                     const Size& dimensions, TextHAlign h, TextVAlign v);

private:
    void layoutChanged();  // recompute content size, mark raster dirty
    TextStyle makeStyle(const std::string& fullPath) const;

    std::string text_;
    std::string fontPath_;
    float fontSize_ = 12.f;
    Size dimensions_;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    Color4 textColor_{255, 255, 255, 255};
    Color4 outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    bool bold_ = false;
    bool rasterDirty_ = true;
    bool fontOk_ = false;
    std::string fontFull_;  // resolved once; empty when refused
    RefPtr<Texture> raster_;
};

}  // namespace eng

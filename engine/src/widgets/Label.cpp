#include "eng/Label.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "eng/Assets.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "eng/Texture.h"
#include "graph/Core.h"
#include "graph/GraphServices.h"

namespace eng {

namespace {
std::uint64_t gRasters = 0;
std::set<std::string>& warnedFonts() {
    static std::set<std::string>* s = new std::set<std::string>();
    return *s;
}

Graphics* graphics() {
    Platform* p = detail::graphServices().platform;
    return p ? &p->graphics() : nullptr;
}

// Without a usable font the label keeps a plausible size so layouts that
// depend on it still hold together.
Size estimateSize(const std::string& text, float size, float wrap) {
    std::size_t lines = 1, longest = 0, cur = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            cur = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            longest = std::max(longest, ++cur);
        }
    }
    float w = static_cast<float>(longest) * size * 0.55f;
    if (wrap > 0.f && w > wrap) {
        lines += static_cast<std::size_t>(w / wrap);
        w = wrap;
    }
    return Size(w, static_cast<float>(lines) * size * 1.2f);
}
}  // namespace

void detail::forgetWarnedFonts() {
    warnedFonts().clear();
}

std::uint64_t Label::rasterCount() {
    return gRasters;
}

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label::~Label() = default;

Label* Label::createWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                            const Size& dimensions, TextHAlign h, TextVAlign v) {
    return make<Label>(
        [&](Label& obj) { return obj.initWithTTF(text, fontPath, fontSize, dimensions, h, v); });
}

bool Label::initWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                        const Size& dimensions, TextHAlign h, TextVAlign v) {
    text_ = text;
    fontPath_ = fontPath;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    fontFull_ = Assets::resolve(fontPath_).value_or("");
    layoutChanged();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layoutChanged();
}

void Label::setTextColor(const Color4& c) {
    if (c == textColor_) return;
    textColor_ = c;
    Node::setColor(Color3{c.r, c.g, c.b});
    rasterDirty_ = true;
    detail::drawChanged();
}

void Label::setColor(const Color3& c) {
    setTextColor(Color4{c.r, c.g, c.b, textColor_.a});
}

void Label::enableOutline(const Color4& c, int width) {
    if (c == outlineColor_ && width == outlineWidth_) return;
    outlineColor_ = c;
    outlineWidth_ = width;
    layoutChanged();
}

void Label::enableBold() {
    if (bold_) return;
    bold_ = true;
    layoutChanged();
}

void Label::setHorizontalAlignment(TextHAlign h) {
    if (h == hAlign_) return;
    hAlign_ = h;
    rasterDirty_ = true;
    detail::drawChanged();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == dimensions_) return;
    dimensions_ = Size(width, height);
    layoutChanged();
}

void Label::layoutChanged() {
    rasterDirty_ = true;
    detail::drawChanged();
    Graphics* g = graphics();
    const bool resolved = !fontFull_.empty();
    fontOk_ = g && resolved && g->fontUsable(fontFull_);
    Size text;
    if (fontOk_) {
        text = g->measureText(text_, makeStyle(fontFull_));
    } else {
        if (resolved && warnedFonts().insert(fontPath_).second)
            log("font missing or unreadable: \"%s\"", fontPath_.c_str());
        text = estimateSize(text_, fontSize_, dimensions_.width);
    }
    Size content = text;
    if (dimensions_.width > 0.f) content.width = dimensions_.width;
    if (dimensions_.height > 0.f) content.height = dimensions_.height;
    setContentSize(content);
}

TextStyle Label::makeStyle(const std::string& fullPath) const {
    TextStyle s;
    s.fontPath = fullPath;
    s.size = fontSize_;
    s.color = textColor_;
    s.outlineColor = outlineColor_;
    s.outlineWidth = outlineWidth_;
    s.bold = bold_;
    s.hAlign = hAlign_;
    s.wrapWidth = dimensions_.width;
    return s;
}

void Label::draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) {
    if (!fontOk_ || text_.empty()) return;
    if (rasterDirty_) {
        rasterDirty_ = false;
        raster_ = nullptr;
        Graphics* g = graphics();
        if (!g) return;
        auto data = g->rasterText(text_, makeStyle(fontFull_));
        ++gRasters;
        if (data) raster_ = RefPtr<Texture>::adopt(new Texture(std::move(data), false));
    }
    if (!raster_ || !raster_->getData()) return;
    // Place the text image inside the content box by the alignments.
    const Size box = getContentSize();
    const float w = static_cast<float>(raster_->getPixelsWide());
    const float h = static_cast<float>(raster_->getPixelsHigh());
    float x = 0.f, y = 0.f;
    if (hAlign_ == TextHAlign::Center) x = (box.width - w) * 0.5f;
    if (hAlign_ == TextHAlign::Right) x = box.width - w;
    if (vAlign_ == TextVAlign::Top) y = box.height - h;
    if (vAlign_ == TextVAlign::Center) y = (box.height - h) * 0.5f;
    Affine shift;
    shift.tx = x;
    shift.ty = y;
    r.drawTexture(*raster_->getData(), toWorld * shift, colors::White, displayedOpacity);
}

}  // namespace eng

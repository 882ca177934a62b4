#include "eng/ScreenNotes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "eng/Platform.h"
#include "eng/View.h"

namespace eng {

namespace {
float strength(double age) {
    const double k =
        age <= ScreenNotes::kShown ? 1.0 : 1.0 - (age - ScreenNotes::kShown) / ScreenNotes::kFade;
    return static_cast<float>(std::clamp(k, 0.0, 1.0));
}
}  // namespace

void ScreenNotes::post(std::string text, double now) {
    forgetFaded(now);
    if (notes_.size() == kMax) notes_.pop_front();
    notes_.push_back(Note{std::move(text), now, nullptr});
}

std::vector<ScreenNotes::Shown> ScreenNotes::shown(double now) const {
    std::vector<Shown> out;
    for (const Note& n : notes_) {
        if (now - n.at < kShown + kFade) out.push_back({n.text, strength(now - n.at)});
    }
    return out;
}

bool ScreenNotes::showing(double now) const {
    return !notes_.empty() && now - notes_.back().at < kShown + kFade;
}

double ScreenNotes::nextChange(double now) const {
    double soonest = std::numeric_limits<double>::infinity();
    for (const Note& n : notes_) soonest = std::min(soonest, std::max(0.0, n.at + kShown - now));
    return soonest;
}

void ScreenNotes::forgetFaded(double now) {
    std::erase_if(notes_, [now](const Note& n) { return now - n.at >= kShown + kFade; });
}

void ScreenNotes::draw(Renderer& renderer, Graphics& graphics, const View& view,
                       const std::string& fontPath, double now) {
    forgetFaded(now);
    if (notes_.empty()) return;
    const Size frame = view.getFrameSize();
    const float scale = view.getScale();
    if (frame.width <= 0 || frame.height <= 0 || scale <= 0) return;
    // Pixels, not design units: small on a big screen, readable on a small one.
    const float textPx = std::clamp(std::round(frame.height / 45.f), 12.f, 32.f);
    const float pad = std::round(textPx * 0.6f);
    const float unit = 1.f / scale;  // design units per pixel
    float bottom = frame.height - std::round(textPx * 1.5f);
    for (auto it = notes_.rbegin(); it != notes_.rend(); ++it) {
        Note& n = *it;
        if (!n.raster || n.rasterPx != textPx) {
            TextStyle style;
            style.fontPath = fontPath;
            style.size = textPx;
            style.color = Color4{255, 255, 255, 255};
            style.hAlign = TextHAlign::Center;
            // Wrapped only when too wide: a wrapped raster is as wide as its
            // wrap, and the box would span the screen for a short note.
            const float widest = std::max(textPx, frame.width - 4 * pad);
            if (graphics.measureText(n.text, style).width > widest) style.wrapWidth = widest;
            n.raster = graphics.rasterText(n.text, style);
            n.rasterPx = textPx;
        }
        if (!n.raster) continue;
        const auto opacity = static_cast<uint8_t>(std::lround(strength(now - n.at) * 255.f));
        const float w = static_cast<float>(n.raster->width());
        const float h = static_cast<float>(n.raster->height());
        const float boxW = w + 2 * pad, boxH = h + pad;
        const float left = std::round((frame.width - boxW) / 2);
        const Vec2 corner = view.screenToWorld({left, bottom});
        const Affine box{unit, 0, 0, unit, corner.x, corner.y};
        renderer.fillRect(box, Size(boxW, boxH), Color4{24, 24, 28, 200}, opacity);
        const Vec2 text = view.screenToWorld({left + pad, bottom - std::round(pad / 2)});
        renderer.drawTexture(*n.raster, Affine{unit, 0, 0, unit, text.x, text.y},
                             Color3{255, 255, 255}, opacity);
        bottom -= boxH + std::round(pad / 2);
    }
}

}  // namespace eng

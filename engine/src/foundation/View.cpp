#include "eng/View.h"

namespace eng {

View::View(std::string name, Size frameSizePx, Size designSize)
    : name_(std::move(name)), frame_(frameSizePx), design_(designSize) {}

void View::setFrameSize(Size px) {
    if (px == frame_) return;
    frame_ = px;
    ++revision_;
}

void View::setDesignResolutionSize(float w, float h, FitPolicy policy) {
    if (Size(w, h) == design_ && policy == policy_) return;
    design_ = Size(w, h);
    policy_ = policy;
    ++revision_;
}

Size View::getVisibleSize() const {
    if (frame_.width <= 0.f || frame_.height <= 0.f) return design_;
    if (policy_ == FitPolicy::FixedHeight)
        return Size(frame_.width * design_.height / frame_.height, design_.height);
    return Size(design_.width, frame_.height * design_.width / frame_.width);
}

float View::getScale() const {
    if (frame_.width <= 0.f || frame_.height <= 0.f || design_.width <= 0.f ||
        design_.height <= 0.f)
        return 1.f;
    return policy_ == FitPolicy::FixedHeight ? frame_.height / design_.height
                                             : frame_.width / design_.width;
}

// The visible area fills the frame; its lower-left corner is world (0, 0).
Vec2 View::screenToWorld(Vec2 px) const {
    float s = getScale();
    return Vec2(px.x / s, (frame_.height - px.y) / s);
}

Vec2 View::worldToScreen(Vec2 world) const {
    float s = getScale();
    return Vec2(world.x * s, frame_.height - world.y * s);
}

}  // namespace eng

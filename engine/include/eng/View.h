// The view: the drawing surface in pixels and its fit of the design
// resolution.
#pragma once

#include <cstdint>
#include <string>

#include "eng/Types.h"

namespace eng {

enum class FitPolicy {
    FixedHeight,  // design height fills the screen height; visible width grows
    FixedWidth,   // design width fills the screen width; visible height grows
};

// The drawing surface: a window on the desktop, a phone screen, or an
// offscreen frame in headless runs.
class View {
public:
    // Until setDesignResolutionSize, the design size is `designSize` with
    // the fixed-width fit.
    View(std::string name, Size frameSizePx, Size designSize);
    const std::string& getName() const { return name_; }
    void setFrameSize(Size px);
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float w, float h, FitPolicy policy);
    Size getDesignResolutionSize() const { return design_; }
    FitPolicy getFitPolicy() const { return policy_; }
    // Visible area in design units (at least the design size on one axis).
    Size getVisibleSize() const;
    // Screen pixels per design unit.
    float getScale() const;
    // Screen pixels (origin top-left, y down) <-> world (design, y up).
    Vec2 screenToWorld(Vec2 px) const;
    Vec2 worldToScreen(Vec2 world) const;
    // Counts the changes of the frame size or the fit: a frame drawn before
    // one no longer matches the screen.
    std::uint64_t revision() const { return revision_; }

private:
    std::string name_;
    Size frame_;
    Size design_;
    FitPolicy policy_ = FitPolicy::FixedWidth;
    std::uint64_t revision_ = 0;
};

}  // namespace eng

// A scroll view: content larger than the view, dragged with inertia.
#pragma once

#include <memory>

#include "eng/Input.h"
#include "eng/Layer.h"

namespace eng {

// A scroll view (horizontal, vertical or both). Position = lower-left
// corner; it shows its content clipped to the view size. Dragging scrolls
// the content with inertia; with bounce the content may be pulled past
// its ends and springs back. Its content goes into getContainer().
//
// A touch that begins inside the view is claimed by the view. Widget
// buttons inside it get the touch first; when the finger moves far enough
// to scroll (more than 10 design units), the view takes the touch over
// (TouchHandlers::takeOver): the button's touch is cancelled and the view
// scrolls instead. It clips its children, so touches outside the view never
// reach its content. The mouse wheel over the view scrolls it by a fifth of
// the view a notch (a horizontal view takes the plain wheel too).
// At rest it costs no frame; the container is moved through
// setContentOffset, which sets it going again.
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static ScrollView* create(const Size& viewSize);
    void setDirection(Direction d) { direction_ = d; }
    void setViewSize(const Size& s);
    const Size& getViewSize() const { return viewSize_; }
    void setInnerContainerSize(const Size& s);  // the content size
    Size getInnerContainerSize() const;
    // Offset of the container's lower-left corner from the view's.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    void setBounceEnabled(bool b) { bounce_ = b; }
    Node* getContainer() const { return container_; }
    bool isDragging() const { return dragging_; }
    void onEnter() override;
    std::string_view kind() const override { return "ScrollView"; }

protected:
    friend class Maker;
    ScrollView();
    ~ScrollView() override;
    bool initWithViewSize(const Size& s);

private:
    void tick(float dt);
    void beginTouch();
    void moveTouch(const Touch& t);  // after the scroll threshold
    void endTouch();
    bool turnWheel(Vec2 world, Vec2 notches);
    void dragBy(Vec2 delta);
    Vec2 minOffset() const;
    Vec2 clamped(Vec2 pos) const;  // within the ends
    void wake();                   // ticks again, until at rest
    Vec2 axisMask() const;

    Direction direction_ = Direction::Horizontal;
    Size viewSize_;
    Node* container_ = nullptr;
    bool bounce_ = true;
    bool dragging_ = false;
    struct Scroll;  // dragging and inertia
    std::unique_ptr<Scroll> scroll_;
};

}  // namespace eng

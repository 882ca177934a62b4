// Menus of sprite items, and the widgets of the level grid: a horizontal
// scroll view and a button that reports touch phases.
#pragma once

#include <functional>
#include <string>

#include "eng/Input.h"
#include "eng/Node.h"

namespace eng {

class Sprite;
class MenuItem;

// A full-screen container of menu items that takes touches for them.
// Position = lower-left corner (default (0, 0)).
//
// Touch rules: a touch that begins on an enabled, visible item (its bounding
// box in the menu's space) is claimed and swallowed by the menu; the item
// shows its pressed look while the touch stays inside it; the item's
// callback runs when the touch ends inside it. A touch that begins on no
// item is not claimed and goes on to the listeners below. A cancelled touch
// unselects without calling back. Items are tested top-most first.
class Menu : public Layer {
public:
    static Menu* create();
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    std::string_view kind() const override { return "Menu"; }

protected:
    Menu();
    ~Menu() override;
    bool init() override;

private:
    MenuItem* itemAt(Vec2 world) const;
    void select(MenuItem* item);
    void clearSelection();

    bool enabled_ = true;
    MenuItem* selected_ = nullptr;  // retained while selected
    int touchId_ = -1;
    ListenerId listener_ = 0;
};

// A menu item showing a normal sprite, and a pressed sprite while selected.
// Content size = the normal sprite's size; anchor (0.5, 0.5).
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    // Takes ownership of the two sprites (they become its children).
    static MenuItem* create(Sprite* normal, Sprite* pressed, Callback cb);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected();
    virtual void unselected();
    virtual void activate();  // runs the callback (item retained meanwhile)
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return pressed_; }
    std::string_view kind() const override { return "MenuItem"; }

protected:
    MenuItem();
    bool initWithSprites(Sprite* normal, Sprite* pressed, Callback cb);

private:
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Callback cb_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A scroll view (horizontal, vertical or both). Position = lower-left
// corner; it shows its content clipped to the view size. Dragging scrolls
// the content with inertia; with bounce the content may be pulled past
// its ends and springs back. Its content goes into getContainer().
//
// A touch that begins inside the view is claimed by the view. Widget
// buttons inside it get the touch first; when the finger moves far enough
// to scroll (more than 10 design units), the button's touch is cancelled
// and the view scrolls instead. Touches outside the view never reach its
// content.
class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };
    static ScrollView* create(const Size& viewSize);
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setViewSize(const Size& s);
    const Size& getViewSize() const { return viewSize_; }
    void setInnerContainerSize(const Size& s);  // the content size
    Size getInnerContainerSize() const;
    // Offset of the container's lower-left corner from the view's.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    Node* getContainer() const { return container_; }
    bool isDragging() const { return dragging_; }
    void onEnter() override;
    void visitClipped(Renderer& r, const Affine& toWorld, uint8_t opacity);
    std::string_view kind() const override { return "ScrollView"; }

protected:
    ScrollView();
    ~ScrollView() override;
    bool initWithViewSize(const Size& s);

private:
    friend class Button;
    void tick(float dt);
    void beginTouch();
    void moveTouch(const Touch& t);  // after the scroll threshold
    void endTouch();
    void dragBy(Vec2 delta);
    Vec2 minOffset() const;
    Vec2 axisMask() const;

    Direction direction_ = Direction::Horizontal;
    Size viewSize_;
    Node* container_ = nullptr;
    bool bounce_ = true;
    bool dragging_ = false;

public:
    struct Scroll;  // engine-internal scrolling state
    Scroll* scroll_ = nullptr;
};

// A widget button made from images. It claims touches that begin on it and
// reports their phases to its listener: Began, then Moved while the finger
// moves, then Ended when the touch ends (inside or outside) or Cancelled
// when the touch is cancelled or taken over by an enclosing scroll view.
class Button : public Node {
public:
    enum class TouchPhase { Began, Moved, Ended, Canceled };
    using Listener = std::function<void(Button*, TouchPhase)>;
    // pressedImage / disabledImage may be empty.
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    void addTouchEventListener(Listener l) { listener_ = std::move(l); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    void onEnter() override;
    void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) override;
    std::string_view kind() const override { return "Button"; }
    const std::string& getImagePath() const { return normalPath_; }

    // Used by the engine's touch routing.
    void deliver(TouchPhase phase);

protected:
    Button();
    ~Button() override;
    bool initWithImages(const std::string& normal, const std::string& pressed,
                        const std::string& disabled);

private:
    std::string normalPath_;
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    Listener listener_;
    bool enabled_ = true;
    bool highlighted_ = false;
    int touchId_ = -1;
    ScrollView* scrollParent_ = nullptr;  // for the touch in progress
    bool handedToScroll_ = false;
    ListenerId listenerId_ = 0;
};

}  // namespace eng

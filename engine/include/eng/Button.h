// A widget button that reports the phases of its touches.
#pragma once

#include <functional>
#include <string>

#include "eng/Input.h"
#include "eng/Node.h"
#include "eng/Sprite.h"

namespace eng {

// A widget button made from images. It claims touches that begin on it and
// reports their phases to its listener: Began, then Moved while the finger
// moves, then Ended when the touch ends on it, or Cancelled when it ends
// off it, is cancelled or is taken over by a container it is in (a scroll
// view that scrolls instead).
class Button : public Node {
public:
    enum class TouchPhase { Began, Moved, Ended, Canceled };
    using Listener = std::function<void(Button*, TouchPhase)>;
    // pressedImage / disabledImage may be empty.
    static Button* create(const std::string& normalImage, const std::string& pressedImage = "",
                          const std::string& disabledImage = "");
    void addTouchEventListener(Listener l) { listener_ = std::move(l); }
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    bool isHighlighted() const { return highlighted_; }
    void onEnter() override;
    void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) override;
    std::string_view kind() const override { return "Button"; }
    const std::string& getImagePath() const { return normalPath_; }

protected:
    friend class Maker;
    Button();
    ~Button() override;
    bool initWithImages(const std::string& normal, const std::string& pressed,
                        const std::string& disabled);

private:
    void deliver(TouchPhase phase);
    void setHighlighted(bool h);

    std::string normalPath_;
    // Kept out of the tree: the button draws the one that applies.
    RefPtr<Sprite> normal_, pressed_, disabled_;
    Listener listener_;
    bool enabled_ = true;
    bool highlighted_ = false;
    int touchId_ = -1;
    ListenerId listenerId_ = 0;
};

}  // namespace eng

// Menus of sprite items: the buttons of every screen.
#pragma once

#include <functional>
#include <string>

#include "eng/Input.h"
#include "eng/Layer.h"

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
    friend class Maker;
    Menu();
    ~Menu() override;
    bool init() override;

private:
    MenuItem* itemAt(Vec2 world) const;
    void select(MenuItem* item);
    void clearSelection();

    bool enabled_ = true;
    RefPtr<MenuItem> selected_;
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
    virtual void activate();  // runs the callback (the item held meanwhile)
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return pressed_; }
    std::string_view kind() const override { return "MenuItem"; }

protected:
    friend class Maker;
    MenuItem();
    bool initWithSprites(Sprite* normal, Sprite* pressed, Callback cb);

private:
    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Callback cb_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace eng

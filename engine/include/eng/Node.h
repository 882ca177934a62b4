// The scene graph: Node and its drawable kinds (Scene, Layer, ColorLayer,
// Sprite, Label).
//
// Coordinates: y grows upwards; a node's position is where its anchor point
// sits in the parent's space. Rotation is in degrees, clockwise positive.
// Layers, colored layers, menus and scroll views ignore their anchor for
// positioning: their position is their lower-left corner.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Action;
class Renderer;
class Scene;
class Texture;
struct TextStyle;

class Node : public Ref {
public:
    static Node* create();

    // --- tree ---------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    // Removes the child; with cleanup its actions, schedules and listeners
    // (and those of its descendants) stop. The child is released.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();  // with cleanup
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren();  // with cleanup
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    // Children in drawing order: by local z, then by order of arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getParent() const { return parent_; }
    // The scene this node belongs to, or null when it is not in one.
    Scene* getScene() const;
    // True while the node is part of the director's running scene.
    bool isRunning() const { return running_; }

    // --- transform and look --------------------------------------------
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    // Layers and menus: the position is the lower-left corner.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool ignore);

    void setScale(float s);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }  // scale x, as set by setScale
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // Opacity 0..255; a node's displayed opacity is its own times its
    // parent's displayed opacity / 255 (cascades down the whole tree).
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3& c);
    const Color3& getColor() const { return color_; }

    // A hidden node and its children are not drawn and take no touches.
    virtual void setVisible(bool v);
    bool isVisible() const { return visible_; }
    // Visible and every ancestor visible.
    bool isVisibleInTree() const;

    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& getName() const { return name_; }

    // Node space <-> parent space.
    const Affine& getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;  // world = the scene's space
    Affine getWorldToNodeTransform() const;
    // The content rectangle in the parent's space (anchor, scale and
    // rotation applied; axis-aligned bounds).
    Rect getBoundingBox() const;
    // World (scene) space point -> this node's space, and back.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // --- actions --------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    std::size_t getNumberOfRunningActions() const;

    // --- scheduler (keys are per node) -------------------------------
    using ScheduleFn = std::function<void(float)>;
    // Runs fn once, `delay` seconds from now.
    void scheduleOnce(ScheduleFn fn, float delay, const std::string& key);
    // Runs fn every `interval` seconds (0 = every frame) with the seconds
    // elapsed since the previous call, until unscheduled.
    void schedule(ScheduleFn fn, float interval, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- life cycle --------------------------------------------------
    // Called when the node joins / leaves the running scene. Actions and
    // schedules run only while running.
    virtual void onEnter();
    virtual void onExit();
    // Stops actions, schedules and listeners of this node and descendants.
    virtual void cleanup();

    // --- drawing and introspection -------------------------------------
    // Draws this node's own content; `toWorld` maps node space to world.
    virtual void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity);
    // Short kind name used by state dumps ("Node", "Sprite", "Label", ...).
    virtual std::string_view kind() const { return "Node"; }

    // Number of Node objects alive in the process (for leak checks).
    static std::size_t liveCount();

protected:
    Node();
    ~Node() override;
    virtual bool init() { return true; }
    void markTransformDirty();
    // Set by nodes that clip what their children draw to their content
    // rectangle (scroll views).
    bool clipsChildren_ = false;

    friend class Director;
    friend class Renderer;
    friend class ScrollView;
    void visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity);

private:
    void sortChildrenIfNeeded() const;
    void setRunningRecursive(bool running);

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    int localZ_ = 0;
    std::uint64_t arrival_ = 0;
    int tag_ = -1;
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    uint8_t opacity_ = 255;
    Color3 color_ = colors::White;
    bool visible_ = true;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable Affine toParent_;

public:
    // Engine-internal bookkeeping (actions, schedules, listeners).
    struct Internal;
    Internal* internal_ = nullptr;
};

// The root of what the director shows. Created at full design size.
class Scene : public Node {
public:
    static Scene* create();
    std::string_view kind() const override { return "Scene"; }

    // A scene that builds its content a moment after it is shown can wait
    // for it: until showContent(), the director keeps drawing the scene it
    // replaced, frozen as it was last drawn (or, with none, the director's
    // placeholder), so no empty frame is ever shown.
    void setWaitsForContent(bool wait) { waits_ = wait; }
    bool waitsForContent() const { return waits_; }
    // The content is there: the director draws this scene from now on and
    // lets the replaced one go.
    void showContent();

protected:
    Scene();
    bool init() override;

private:
    bool waits_ = false;
};

// A full-screen node whose position is its lower-left corner.
class Layer : public Node {
public:
    static Layer* create();
    std::string_view kind() const override { return "Layer"; }

protected:
    Layer();
    bool init() override;
};

// A layer filled with one colour (RGBA; alpha multiplies with opacity).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(const Color4& color);  // design-size
    static ColorLayer* create(const Color4& color, float width, float height);
    void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) override;
    std::string_view kind() const override { return "ColorLayer"; }

protected:
    ColorLayer();
    bool initWithColor(const Color4& color, float width, float height);

private:
    uint8_t alpha_ = 255;
};

// An image. Content size = image size in pixels (content scale factor 1).
// A missing image gives a magenta placeholder and one log line.
class Sprite : public Node {
public:
    static Sprite* create(const std::string& imagePath);
    // Replaces the image; keeps position, anchor, scale and rotation, and
    // takes the new image's size as content size.
    void setTexture(const std::string& imagePath);
    Texture* getTexture() const { return texture_; }
    const std::string& getImagePath() const { return path_; }
    void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) override;
    std::string_view kind() const override { return "Sprite"; }

protected:
    Sprite();
    ~Sprite() override;
    bool initWithFile(const std::string& imagePath);

private:
    Texture* texture_ = nullptr;
    std::string path_;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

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
    void setVerticalAlignment(TextVAlign v);
    // Wrap width; 0 = no wrapping. Height 0 = no limit.
    void setDimensions(float width, float height);
    void setColor(const Color3& c) override;  // same as the text colour's rgb
    void draw(Renderer& r, const Affine& toWorld, uint8_t displayedOpacity) override;
    std::string_view kind() const override { return "Label"; }

    // How many times any label has rasterised its text (for performance
    // checks: steady state must not add to it).
    static std::uint64_t rasterCount();

protected:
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
    Texture* raster_ = nullptr;
};

}  // namespace eng

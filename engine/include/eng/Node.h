// The scene graph's node: a tree of nodes, each with a transform, a look,
// its actions, schedules and listeners, and its own drawing.
//
// Coordinates: y grows upwards; a node's position is where its anchor point
// sits in the parent's space. Rotation is in degrees, clockwise positive.
// Layers, colored layers, menus and scroll views ignore their anchor for
// positioning: their position is their lower-left corner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Action;
class Renderer;
class Scene;
namespace detail {
struct NodeAccess;
}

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
    // Children in drawing order: by local z, then by order of arrival. The
    // parent holds them.
    const std::vector<RefPtr<Node>>& getChildren() const;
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
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    // Layers and menus: the position is the lower-left corner.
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

    // A node that clips its children shows them only inside its content
    // rectangle, and only a touch that begins there reaches their listeners
    // (the renderer and the event dispatcher both read this).
    void setClipsChildren(bool clips);
    bool clipsChildren() const { return clipsChildren_; }

    // A hidden node and its children are not drawn and take no touches.
    virtual void setVisible(bool v);
    bool isVisible() const { return visible_; }
    // Visible and every ancestor visible.
    bool isVisibleInTree() const;

    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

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

    // The engine's bookkeeping of the node's actions, schedules and
    // listeners; known only inside the engine's core.
    struct Internal;

protected:
    friend class Maker;
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    friend void drawScene(Renderer& r, Scene* scene);
    void visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity);

private:
    void sortChildrenIfNeeded() const;
    void transformChanged();  // after a field of the transform changed

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    int localZ_ = 0;
    std::uint64_t arrival_ = 0;
    int tag_ = -1;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    uint8_t opacity_ = 255;
    Color3 color_ = colors::White;
    bool visible_ = true;
    bool clipsChildren_ = false;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    mutable Affine toParent_;

    // Made on first use; the core's units reach it through
    // detail::NodeAccess.
    friend struct detail::NodeAccess;
    std::unique_ptr<Internal> internal_;
};

}  // namespace eng

// Scenes, and how a scene that builds late waits for its content.
#pragma once

#include "eng/Node.h"

namespace eng {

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

    // The back key does nothing on this scene (the application's first
    // screen): where the platform's back has a meaning of its own (a
    // browser's back button leaves the page), it keeps that meaning here.
    void setBackLeavesApp(bool leaves) { backLeaves_ = leaves; }
    bool backLeavesApp() const { return backLeaves_; }

protected:
    friend class Maker;
    Scene();
    bool init() override;

private:
    bool waits_ = false;
    bool backLeaves_ = false;
};

// Draws `scene`'s tree through `r` (nothing for none).
void drawScene(Renderer& r, Scene* scene);

}  // namespace eng

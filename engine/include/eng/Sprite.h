// Sprites: images of the texture cache on the scene graph.
#pragma once

#include <string>

#include "eng/Node.h"
#include "eng/Texture.h"

namespace eng {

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
    friend class Maker;
    Sprite();
    ~Sprite() override;
    bool initWithFile(const std::string& imagePath);

private:
    RefPtr<Texture> texture_;
    std::string path_;
};

}  // namespace eng

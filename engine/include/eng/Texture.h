// Textures: a backend's pixels (TextureData) behind a shared, reference-counted
// texture, and the cache that gives one texture per asset path.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "eng/Platform.h"
#include "eng/Ref.h"
#include "eng/Types.h"

namespace eng {

class Texture : public Ref {
public:
    Texture(std::unique_ptr<TextureData> data, bool placeholder);
    int getPixelsWide() const { return data_ ? data_->width() : 0; }
    int getPixelsHigh() const { return data_ ? data_->height() : 0; }
    Size getContentSize() const;
    TextureData* getData() const { return data_.get(); }
    bool isPlaceholder() const { return placeholder_; }
    static std::size_t liveCount();

protected:
    ~Texture() override;

private:
    std::unique_ptr<TextureData> data_;
    bool placeholder_;
};

// One texture per asset path, shared by every sprite that shows it.
class TextureCache {
public:
    // Loads on first use; a missing or unreadable image logs one line with
    // the path and gives a magenta placeholder (cached like any texture).
    // A file that failed is remembered and not tried again.
    Texture* addImage(const std::string& relPath);
    Texture* getTextureForKey(const std::string& relPath) const;
    // Releases every cached texture that no node uses any more.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return cache_.size(); }
    ~TextureCache();

private:
    std::map<std::string, RefPtr<Texture>> cache_;
    std::set<std::string> failed_;  // full paths that did not load
};

}  // namespace eng

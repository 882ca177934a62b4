#include "eng/Texture.h"

#include "eng/Assets.h"
#include "eng/Log.h"
#include "eng/Platform.h"
#include "graph/GraphServices.h"

namespace eng {

namespace {
std::size_t gLiveTextures = 0;
}  // namespace

Texture::Texture(std::unique_ptr<TextureData> data, bool placeholder)
    : data_(std::move(data)), placeholder_(placeholder) {
    ++gLiveTextures;
}

Texture::~Texture() {
    --gLiveTextures;
}

std::size_t Texture::liveCount() {
    return gLiveTextures;
}

Size Texture::getContentSize() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

Texture* TextureCache::addImage(const std::string& relPath) {
    auto it = cache_.find(relPath);
    if (it != cache_.end()) return it->second;
    Platform* platform = detail::graphServices().platform;
    std::unique_ptr<TextureData> data;
    bool placeholder = false;
    auto full = Assets::resolve(relPath);  // logs a refusal itself
    // A file that failed once is not tried again: the placeholder outlives
    // no scene, and a broken file would cost its decode on every scene.
    const bool failedBefore = full && failed_.count(*full);
    if (full && platform && !failedBefore) {
        data = platform->graphics().loadImage(*full);
        if (!data) failed_.insert(*full);
    }
    if (!data) {
        if (full && !failedBefore) log("image missing or unreadable: \"%s\"", relPath.c_str());
        placeholder = true;
        if (platform) data = platform->graphics().makeSolid(64, 64, Color4{255, 0, 255, 255});
    }
    auto t = RefPtr<Texture>::adopt(new Texture(std::move(data), placeholder));
    cache_.emplace(relPath, t);
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& relPath) const {
    auto it = cache_.find(relPath);
    return it == cache_.end() ? nullptr : it->second;
}

void TextureCache::removeUnusedTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->getReferenceCount() == 1) {  // the cache's own
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    cache_.clear();
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

}  // namespace eng

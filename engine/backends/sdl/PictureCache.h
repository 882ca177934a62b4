// Decoded pictures, kept across scenes. A scene change releases the
// textures of the old screen and the next one loads the header, the
// buttons and the backdrop again: decoding a picture costs far more than
// keeping its pixels, so the pictures that no texture uses any more stay
// decoded up to a budget of bytes, and the next load of the same file
// shares them.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace eng {

// A decoded picture: an RGBA32 surface whose pixels, where it can, have a
// mapping of their own, given back to the system when the picture goes
// (pictures outlive scenes in the cache: in the heap they would pin it).
class Picture {
public:
    // W x h pixels, not cleared; null without memory.
    static std::shared_ptr<Picture> make(int w, int h);
    // Takes `surface` (RGBA32) as it is.
    static std::shared_ptr<Picture> adopt(SDL_Surface* surface);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    SDL_Surface* surface() const { return surface_; }
    std::size_t bytes() const;

private:
    Picture() = default;
    SDL_Surface* surface_ = nullptr;
    void* mapping_ = nullptr;
    std::size_t mapped_ = 0;
};

// The picture in `fullPath`, or null when it cannot be read or is larger
// than `maxSide` either way. PNG files decode with libspng where the build
// has it, anything else (and every file without it) with SDL_image; both
// give the same pixels.
std::shared_ptr<Picture> decodePicture(const std::string& fullPath, int maxSide);
// The same with SDL_image alone (the decoder the other is held to).
std::shared_ptr<Picture> decodePictureWithSdlImage(const std::string& fullPath, int maxSide);

class PictureCache {
public:
    // Bytes of pixels that no texture uses, at most.
    static constexpr std::size_t kDefaultBudget = 16u << 20;

    explicit PictureCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture of the file as it is now (its size and modification
    // time): kept, or decoded and kept; null when it cannot be read.
    std::shared_ptr<Picture> load(const std::string& fullPath, int maxSide);

    // Gives the unused pictures over the budget back (a texture went).
    void trim();

    std::size_t size() const { return entries_.size(); }
    // Bytes of the kept pictures that nothing but the cache holds.
    std::size_t unusedBytes() const;
    std::uint64_t hits() const { return hits_; }
    std::uint64_t decodes() const { return decodes_; }
    void clear();

private:
    struct Entry {
        std::string path;
        long long size = 0, mtime = 0;
        std::shared_ptr<Picture> picture;  // unused while the cache's is its only holder
        unsigned hits = 0;                 // loads after the first
    };
    std::size_t budget_;
    std::list<Entry> entries_;  // most recently loaded first
    std::uint64_t hits_ = 0, decodes_ = 0;
};

}  // namespace eng

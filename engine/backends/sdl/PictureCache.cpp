#include "sdl/PictureCache.h"

#include <SDL_image.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef ENG_SPNG
#include <spng.h>
#include <zlib.h>
#endif

namespace eng {

std::shared_ptr<Picture> Picture::make(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    std::shared_ptr<Picture> p(new Picture());
    const std::size_t pitch = std::size_t(w) * 4, size = pitch * std::size_t(h);
#ifdef __linux__
    void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    p->mapping_ = m;
#else
    p->mapping_ = SDL_malloc(size);
    if (!p->mapping_) return nullptr;
#endif
    p->mapped_ = size;
    p->surface_ = SDL_CreateRGBSurfaceWithFormatFrom(p->mapping_, w, h, 32, static_cast<int>(pitch),
                                                     SDL_PIXELFORMAT_RGBA32);
    if (!p->surface_) return nullptr;
    return p;
}

std::shared_ptr<Picture> Picture::adopt(SDL_Surface* surface) {
    if (!surface) return nullptr;
    std::shared_ptr<Picture> p(new Picture());
    p->surface_ = surface;
    return p;
}

Picture::~Picture() {
    if (surface_) SDL_FreeSurface(surface_);  // not the pixels of a mapping
#ifdef __linux__
    if (mapping_) munmap(mapping_, mapped_);
#else
    SDL_free(mapping_);
#endif
}

std::size_t Picture::bytes() const {
    return static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(surface_->h);
}

namespace {

unsigned be16(const unsigned char* p) {
    return static_cast<unsigned>(p[0]) << 8 | p[1];
}

bool isPng(const unsigned char* p, std::size_t n) {
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return n >= 8 && std::memcmp(p, png, 8) == 0;
}

// The size a PNG or JPEG file's header claims, read without decoding it;
// false when the header says nothing (another format, or cut short).
bool claimedSize(const unsigned char* head, std::size_t n, long& w, long& h) {
    if (n >= 24 && isPng(head, n) && std::memcmp(head + 12, "IHDR", 4) == 0) {
        w = static_cast<long>(be16(head + 16) << 16 | be16(head + 18));
        h = static_cast<long>(be16(head + 20) << 16 | be16(head + 22));
        return true;
    }
    if (n < 4 || head[0] != 0xFF || head[1] != 0xD8) return false;
    // JPEG: the segments up to the first frame header (SOF0 to SOF15, but
    // not DHT, JPG and DAC), which holds the size.
    std::size_t at = 2;
    while (at + 9 <= n) {
        if (head[at] != 0xFF) return false;
        const unsigned marker = head[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const unsigned length = be16(head + at + 2);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
            marker != 0xCC) {
            h = static_cast<long>(be16(head + at + 5));
            w = static_cast<long>(be16(head + at + 7));
            return true;
        }
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

bool readFile(const std::string& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    unsigned char chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// True for a PNG file whose chunks stop before IEND: cut short. Some of
// those (a palette picture cut inside its tRNS chunk) send libpng round a
// loop of CRC warnings that never ends, so they are never decoded.
bool pngCutShort(const std::vector<unsigned char>& bytes) {
    if (!isPng(bytes.data(), bytes.size())) return false;
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::size_t length = std::size_t(be16(&bytes[at])) << 16 | be16(&bytes[at + 2]);
        if (length > bytes.size() - at - 12) return true;
        if (std::memcmp(&bytes[at + 4], "IEND", 4) == 0) return false;
        at += 12 + length;
    }
    return true;
}

std::shared_ptr<Picture> withSdlImage(const std::vector<unsigned char>& bytes, int maxSide) {
    if (pngCutShort(bytes)) return nullptr;
    long cw = 0, ch = 0;
    // A header that claims more than any picture of ours is damaged or
    // hostile: decoding it would take seconds and gigabytes.
    if (claimedSize(bytes.data(), bytes.size(), cw, ch) && (cw > maxSide || ch > maxSide))
        return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_Load_RW(rw, 1);
    if (!raw) return nullptr;
    if (raw->w > maxSide || raw->h > maxSide) {
        SDL_FreeSurface(raw);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return Picture::adopt(rgba);
}

#ifdef ENG_SPNG
std::uint32_t be32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Every chunk up to IEND whole and matching its checksum, as libpng would
// have it: the decoder stops reading once it has the pixels, and a damaged
// file would otherwise show as damaged pixels instead of failing.
bool chunksIntact(const std::vector<unsigned char>& bytes) {
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = be32(&bytes[at]);
        if (length > bytes.size() - at - 12) return false;
        const unsigned char* type = &bytes[at + 4];
        const uLong crc = crc32(0L, type, static_cast<uInt>(length + 4));
        if (crc != be32(&bytes[at + 8 + length])) return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

// Straight into the surface, in one pass. The stream's own checksum is
// left out: the chunks' checksums, checked first, cover every byte of it.
std::shared_ptr<Picture> withSpng(const std::vector<unsigned char>& bytes, int maxSide) {
    if (!chunksIntact(bytes)) return nullptr;
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_IGNORE_ADLER32);
    if (!ctx) return nullptr;
    std::shared_ptr<Picture> out;
    spng_ihdr ihdr{};
    std::size_t size = 0;
    if (spng_set_image_limits(ctx, static_cast<std::uint32_t>(maxSide),
                              static_cast<std::uint32_t>(maxSide)) == 0 &&
        spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 &&
        spng_get_ihdr(ctx, &ihdr) == 0 &&
        spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        out = Picture::make(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
        if (out &&
            (out->bytes() != size || spng_decode_image(ctx, out->surface()->pixels, size,
                                                       SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0))
            out = nullptr;
    }
    spng_ctx_free(ctx);
    return out;
}
#endif

}  // namespace

std::shared_ptr<Picture> decodePicture(const std::string& fullPath, int maxSide) {
    std::vector<unsigned char> bytes;
    if (!readFile(fullPath, bytes)) return nullptr;
#ifdef ENG_SPNG
    if (isPng(bytes.data(), bytes.size())) return withSpng(bytes, maxSide);
#endif
    return withSdlImage(bytes, maxSide);
}

std::shared_ptr<Picture> decodePictureWithSdlImage(const std::string& fullPath, int maxSide) {
    std::vector<unsigned char> bytes;
    if (!readFile(fullPath, bytes)) return nullptr;
    return withSdlImage(bytes, maxSide);
}

PictureCache::~PictureCache() = default;

void PictureCache::clear() {
    entries_.clear();
}

std::size_t PictureCache::unusedBytes() const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        if (e.picture.use_count() == 1) n += e.picture->bytes();
    return n;
}

std::shared_ptr<Picture> PictureCache::load(const std::string& fullPath, int maxSide) {
    struct stat st {};
    if (stat(fullPath.c_str(), &st) != 0) return nullptr;
    const long long size = st.st_size;
    const long long mtime =
        static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path != fullPath) continue;
        const SDL_Surface* s = it->picture->surface();
        if (it->size == size && it->mtime == mtime && s->w <= maxSide && s->h <= maxSide) {
            ++it->hits;
            ++hits_;
            entries_.splice(entries_.begin(), entries_, it);
            return it->picture;
        }
        entries_.erase(it);  // the file changed
        break;
    }
    std::shared_ptr<Picture> p = decodePicture(fullPath, maxSide);
    if (!p) return nullptr;
    ++decodes_;
    entries_.push_front(Entry{fullPath, size, mtime, p, 0});
    trim();
    return p;
}

// Over the budget, the unused pictures go: first those loaded only once (a
// level's own), then the rest, the least recently loaded first.
void PictureCache::trim() {
    std::size_t unused = unusedBytes();
    for (unsigned pass = 0; pass < 2 && unused > budget_; ++pass) {
        for (auto it = entries_.end(); it != entries_.begin() && unused > budget_;) {
            --it;
            if (it->picture.use_count() != 1 || (pass == 0 && it->hits > 0)) continue;
            unused -= it->picture->bytes();
            it = entries_.erase(it);
        }
    }
}

}  // namespace eng

// Compares a run's screenshots with the reviewed golden pictures, or makes
// the goldens from them.
//
//   golden_compare GOLDEN_DIR SHOT_DIR            compare; 0 when all match
//   golden_compare --update GOLDEN_DIR SHOT_DIR   write the goldens
//
// Goldens are stored at a quarter of the screen's width and height (each
// pixel the mean of a 4 x 4 block): small enough for the repository, and a
// change of one design unit in where something stands still moves whole
// golden pixels at its edges. A golden pixel matches when no channel of the
// reduced screenshot differs from it by more than kTolerance. Every
// screenshot needs its golden and every golden its screenshot. On a
// mismatch the reduced picture and a difference picture are written next
// to the screenshots (NAME.actual.png, NAME.diff.png).

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kFactor = 4;
constexpr int kTolerance = 8;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadRgb(const fs::path& p) {
    Surface raw(IMG_Load(p.string().c_str()));
    if (!raw) return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGB24, 0));
}

Surface blank(int w, int h) {
    return Surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24));
}

const Uint8* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 3;
}

// Each pixel the rounded mean of a kFactor x kFactor block.
Surface reduce(const SDL_Surface* full) {
    const int w = full->w / kFactor, h = full->h / kFactor;
    Surface out = blank(w, h);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < kFactor; ++dy)
                for (int dx = 0; dx < kFactor; ++dx) {
                    const Uint8* p = pixel(full, x * kFactor + dx, y * kFactor + dy);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                }
            Uint8* q = static_cast<Uint8*>(out->pixels) + y * out->pitch + x * 3;
            constexpr int n = kFactor * kFactor;
            for (int c = 0; c < 3; ++c) q[c] = static_cast<Uint8>((sum[c] + n / 2) / n);
        }
    return out;
}

std::vector<std::string> pngsIn(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() != ".png" || name.ends_with(".actual.png") ||
            name.ends_with(".diff.png"))
            continue;
        out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool save(const SDL_Surface* s, const fs::path& p) {
    if (IMG_SavePNG(const_cast<SDL_Surface*>(s), p.string().c_str()) == 0) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", p.string().c_str(), SDL_GetError());
    return false;
}

// Returns how many pixels differ by more than the tolerance, and writes
// the difference picture when some do.
int compare(const SDL_Surface* golden, const SDL_Surface* actual, const fs::path& diffPath,
            int& worst) {
    Surface diff = blank(golden->w, golden->h);
    int bad = 0;
    worst = 0;
    for (int y = 0; y < golden->h; ++y)
        for (int x = 0; x < golden->w; ++x) {
            const Uint8* a = pixel(golden, x, y);
            const Uint8* b = pixel(actual, x, y);
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
            worst = std::max(worst, d);
            Uint8* q = static_cast<Uint8*>(diff->pixels) + y * diff->pitch + x * 3;
            const bool off = d > kTolerance;
            bad += off ? 1 : 0;
            // Mismatches in red over a faint copy of the golden.
            q[0] = off ? 255 : static_cast<Uint8>(a[0] / 4);
            q[1] = off ? 0 : static_cast<Uint8>(a[1] / 4);
            q[2] = off ? 0 : static_cast<Uint8>(a[2] / 4);
        }
    if (bad) save(diff.get(), diffPath);
    return bad;
}

}  // namespace

int main(int argc, char** argv) {
    bool update = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--update")
            update = true;
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: golden_compare [--update] GOLDEN_DIR SHOT_DIR\n");
        return 2;
    }
    const fs::path goldenDir = args[0], shotDir = args[1];
    const std::vector<std::string> shots = pngsIn(shotDir);
    if (shots.empty()) {
        std::fprintf(stderr, "no screenshots in %s\n", shotDir.string().c_str());
        return 2;
    }

    int failures = 0;
    if (update) {
        fs::create_directories(goldenDir);
        const std::set<std::string> keep(shots.begin(), shots.end());
        for (const std::string& old : pngsIn(goldenDir))
            if (!keep.count(old)) fs::remove(goldenDir / old);
        for (const std::string& name : shots) {
            Surface full = loadRgb(shotDir / name);
            Surface small = full ? reduce(full.get()) : nullptr;
            if (!small || !save(small.get(), goldenDir / name)) ++failures;
        }
        std::printf("%zu goldens written to %s\n", shots.size(), goldenDir.string().c_str());
        return failures ? 1 : 0;
    }

    std::set<std::string> seen;
    for (const std::string& name : shots) {
        seen.insert(name);
        const fs::path stem = shotDir / fs::path(name).stem();
        Surface golden = loadRgb(goldenDir / name);
        if (!golden) {
            std::printf("%s: no golden (make it with tools/goldens and look at it)\n",
                        name.c_str());
            ++failures;
            continue;
        }
        Surface full = loadRgb(shotDir / name);
        Surface actual = full ? reduce(full.get()) : nullptr;
        if (!actual || actual->w != golden->w || actual->h != golden->h) {
            std::printf("%s: the screenshot is missing or of another size\n", name.c_str());
            ++failures;
            continue;
        }
        int worst = 0;
        const int bad = compare(golden.get(), actual.get(), stem.string() + ".diff.png", worst);
        if (bad) {
            save(actual.get(), stem.string() + ".actual.png");
            std::printf("%s: %d pixels differ (by up to %d); see %s.diff.png\n", name.c_str(), bad,
                        worst, stem.string().c_str());
            ++failures;
        }
    }
    for (const std::string& name : pngsIn(goldenDir))
        if (!seen.count(name)) {
            std::printf("%s: golden without a screenshot\n", name.c_str());
            ++failures;
        }
    std::printf("%zu screenshots, %d differ from their goldens\n", shots.size(), failures);
    return failures ? 1 : 0;
}

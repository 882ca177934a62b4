#include "eng/Assets.h"

#include <filesystem>

#include "eng/Log.h"

namespace eng {

namespace {
std::string& assetRoot() {
    static std::string* r = new std::string();
    return *r;
}
AssetSource* gSource = nullptr;
}  // namespace

void Assets::setRoot(const std::string& dir) {
    assetRoot() = dir;
}

const std::string& Assets::getRoot() {
    return assetRoot();
}

std::optional<std::string> Assets::resolve(const std::string& relPath) {
    bool refused = relPath.empty() || relPath.front() == '/' || relPath.front() == '\\' ||
                   relPath.find('\0') != std::string::npos;
    if (!refused) {
        // Any ".." component, with either separator.
        std::size_t start = 0;
        while (start <= relPath.size()) {
            std::size_t end = relPath.find_first_of("/\\", start);
            if (end == std::string::npos) end = relPath.size();
            if (relPath.compare(start, end - start, "..") == 0 && end - start == 2) {
                refused = true;
                break;
            }
            start = end + 1;
        }
    }
    if (refused) {
        log("asset path refused: \"%s\"", relPath.c_str());
        return std::nullopt;
    }
    const std::string& root = assetRoot();
    if (root.empty()) return relPath;
    if (root.back() == '/') return root + relPath;
    return root + "/" + relPath;
}

bool Assets::exists(const std::string& relPath) {
    auto full = resolve(relPath);
    if (!full) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(*full, ec);
}

void Assets::setSource(AssetSource* source) {
    gSource = source;
}

bool Assets::ready(const std::string& relPath) {
    return !gSource || gSource->ready(relPath);
}

void Assets::fetch(const std::string& relPath) {
    if (gSource) gSource->fetch(relPath);
}

}  // namespace eng

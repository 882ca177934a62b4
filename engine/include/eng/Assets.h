// Where assets come from: one root folder, relative paths only; and, where
// a backend still fetches them while the application runs (a browser), which
// of them are here yet.
#pragma once

#include <optional>
#include <string>

namespace eng {

// A backend that fetches the assets while the application runs fills this
// in. Paths are relative to the root: a file ("8/8_1.png") or a folder
// ("8", everything in it).
class AssetSource {
public:
    virtual ~AssetSource() = default;
    // Every file at `relPath` is under the root now.
    virtual bool ready(const std::string& relPath) = 0;
    // Fetches what `relPath` needs before anything else still to come.
    virtual void fetch(const std::string& relPath) = 0;
};

// Every asset path is relative to one root. Paths that are absolute or
// contain a ".." component are refused (one log line) and never opened.
class Assets {
public:
    static void setRoot(const std::string& dir);
    static const std::string& getRoot();
    // Full path of an asset, or nothing when the path is refused.
    static std::optional<std::string> resolve(const std::string& relPath);
    static bool exists(const std::string& relPath);

    // The backend's source (not owned; null, the default: everything is
    // here, as on every native backend).
    static void setSource(AssetSource* source);
    static bool ready(const std::string& relPath);
    static void fetch(const std::string& relPath);
};

}  // namespace eng

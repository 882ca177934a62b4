// Where assets come from: one root folder, relative paths only.
#pragma once

#include <optional>
#include <string>

namespace eng {

// Every asset path is relative to one root. Paths that are absolute or
// contain a ".." component are refused (one log line) and never opened.
class Assets {
public:
    static void setRoot(const std::string& dir);
    static const std::string& getRoot();
    // Full path of an asset, or nothing when the path is refused.
    static std::optional<std::string> resolve(const std::string& relPath);
    static bool exists(const std::string& relPath);
};

}  // namespace eng

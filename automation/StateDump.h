// The game's state as JSON, for the automation mode's dump and expect.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {
class Node;
}

namespace automation {

using Json = nlohmann::ordered_json;

struct StateInputs {
    double time = 0;                                  // virtual seconds since start
    const std::vector<std::string>* host = nullptr;   // host requests so far
    const std::vector<std::string>* audio = nullptr;  // audio requests so far
};

// Every top-level key of stateKeys(), in that order.
Json stateJson(const StateInputs& in);
// A node and its subtree.
Json nodeJson(const eng::Node* node);

}  // namespace automation

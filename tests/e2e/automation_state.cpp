// The state dump of the automation mode, taken from a game driven by the
// harness.
#include <gtest/gtest.h>

#include "AutomationScript.h"
#include "StateDump.h"
#include "support/GameHarness.h"

using namespace automation;

namespace {

// Depth first: the first node of `kind` whose field `field` is `value`.
const Json* findNode(const Json& node, const std::string& kind, const std::string& field,
                     const std::string& value) {
    if (node.value("kind", "") == kind && node.contains(field) && node[field] == value)
        return &node;
    for (const Json& child : node["children"])
        if (const Json* hit = findNode(child, kind, field, value)) return hit;
    return nullptr;
}

TEST(AutomationState, TopLevelKeysAreExactlyTheListedOnesInOrder) {
    GameHarness h;
    h.launch();
    h.wait(0.6);
    std::vector<std::string> host = {"showAdmob false"};
    StateInputs in;
    in.time = 0.6;
    in.host = &host;
    in.audio = &h.audio().requests();
    Json j = stateJson(in);

    std::vector<std::string> keys, listed;
    for (auto& [k, v] : j.items()) keys.push_back(k);
    for (const StateKey& k : stateKeys()) listed.push_back(k.name);
    EXPECT_EQ(keys, listed);
    for (const StateKey& k : stateKeys()) EXPECT_EQ(j[k.name].is_string(), k.text) << k.name;

    EXPECT_EQ(j["scene"], "SceneHome");
    EXPECT_EQ(j["dialog"], "none");
    EXPECT_EQ(j["isDone"], false);
    EXPECT_EQ(j["host"], Json::array({"showAdmob false"}));
    EXPECT_EQ(j["audio"], Json::array({"music raw/music.mp3"}));
    EXPECT_EQ(j["settings"], Json::parse(R"({"vze": true, "vzi": true, "vzy": 1767225600.0})"));
    EXPECT_EQ(j["nodes"]["kind"], "Scene");
    EXPECT_EQ(j["nodes"]["children"][0]["class"], "SceneHome");
}

TEST(AutomationState, ALevelShowsItsDialogFlagsAndNodes) {
    GameHarness h;
    h.launchAtLevel(10);
    StateInputs in;
    Json j = stateJson(in);
    EXPECT_EQ(j["scene"], "S010");
    EXPECT_EQ(j["dialog"], "none");
    EXPECT_EQ(j["host"], Json::array());

    // A guide line: image, rounded position, rotation and scale of the
    // line from dot 0 (340, 1200) to dot 1 (140, 900).
    const Json* line = findNode(j["nodes"], "Sprite", "image", "10/10_lines.png");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ((*line)["position"], Json::array({240.0, 1050.0}));
    EXPECT_EQ((*line)["rotation"], -146.3099);
    EXPECT_EQ((*line)["scale"][1], 1.8028);
    EXPECT_EQ((*line)["visible"], true);
    EXPECT_EQ((*line)["opacity"], 255);
    const Json* level = findNode(j["nodes"], "Label", "text", "Lv: 10");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ((*level)["z"], 4);

    h.back();
    j = stateJson(in);
    EXPECT_EQ(j["dialog"], "pause");
    EXPECT_NE(findNode(j["nodes"], "Button", "image", "img/img_level_unlock.png"), nullptr);
    EXPECT_NE(findNode(j["nodes"], "Label", "text", "MENU"), nullptr);

    h.back();
    EXPECT_EQ(stateJson(in)["dialog"], "none");

    // Dot 4 starts a stroke and shows the marker; dot 1 has no line to
    // dot 4, so the stroke is erased and the marker hidden again.
    h.tap(740, 1200);
    j = stateJson(in);
    const Json* marker = findNode(j["nodes"], "Sprite", "image", "10/10_img_sel.png");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ((*marker)["visible"], true);
    EXPECT_EQ((*marker)["position"], Json::array({740.0, 1200.0}));
    h.tap(140, 900);
    j = stateJson(in);
    marker = findNode(j["nodes"], "Sprite", "image", "10/10_img_sel.png");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ((*marker)["visible"], false);
    EXPECT_EQ(j["isDone"], false);
}

}  // namespace

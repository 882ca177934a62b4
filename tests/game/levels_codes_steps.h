// Player steps and state reads shared by the code-lock and letter level
// tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/LayerHeader.h"
#include "frame/LevelShell.h"
#include "support/GameHarness.h"
#include "support/Steps.h"

namespace codes {

using Points = std::vector<eng::Vec2>;

// A spot on the level that no button covers.
inline constexpr eng::Vec2 kEmptySpot{540, 300};

using steps::clicks;
using steps::effects;
using steps::passes;

inline int anyEffects(GameHarness& g) {
    const auto& r = g.audio().requests();
    return static_cast<int>(std::count_if(
        r.begin(), r.end(), [](const std::string& l) { return l.rfind("effect ", 0) == 0; }));
}
inline int buttonClicks(GameHarness& g) {
    return effects(g, "button_click");
}

inline void tap(GameHarness& g, eng::Vec2 p, int times = 1) {
    for (int i = 0; i < times; ++i) g.tap(p.x, p.y);
}

// The text of the level's own label at a box position.
inline std::string textAt(GameHarness& g, eng::Vec2 p) {
    for (eng::Node* n : g.findAll("Label")) {
        if (n->getParent() == g.frame() && n->getPosition() == p)
            return static_cast<eng::Label*>(n)->getString();
    }
    return "<no label>";
}

inline std::vector<std::string> textsAt(GameHarness& g, const Points& boxes) {
    std::vector<std::string> texts;
    for (eng::Vec2 p : boxes) texts.push_back(textAt(g, p));
    return texts;
}

// The header's open dialog ("none", "pause", ...).
inline std::string dialog(GameHarness& g) {
    auto* level = g.layer<LevelShell>();
    return level && level->header ? level->header->openDialogName() : "<no level>";
}

// Whether the note paper is shown.
inline bool noteShown(GameHarness& g) {
    eng::Sprite* paper = g.findSprite("img/hint_paper.png");
    return paper && paper->isVisible();
}

// After a winning tap: nothing on the level answers any more, and the
// level complete screen follows about a second later.
inline void expectWonAndFrozen(GameHarness& g, const Points& buttons, const std::string& level) {
    ASSERT_EQ(passes(g), 1);
    const auto before = textsAt(g, buttons);
    const auto requests = g.audio().requests().size();
    for (eng::Vec2 p : buttons) tap(g, p);
    tap(g, kEmptySpot);
    g.back();
    EXPECT_EQ(textsAt(g, buttons), before);
    EXPECT_EQ(g.audio().requests().size(), requests);
    EXPECT_EQ(dialog(g), "none");
    EXPECT_FALSE(noteShown(g));
    EXPECT_EQ(g.sceneName(), level);
    g.wait(1.0);
    EXPECT_EQ(g.sceneName(), "SceneEnd");
    EXPECT_EQ(passes(g), 1);
}

}  // namespace codes

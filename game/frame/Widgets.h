// Small pieces the screens, the header and the levels all build the same way.
#pragma once

#include <cstdint>
#include <string>

#include "eng/Engine.h"

namespace widgets {

constexpr eng::Color4 kBlack{0, 0, 0, 255};
constexpr eng::Vec2 kCentred{0.5f, 0.5f};

// An empty menu at the origin, added to parent at z.
eng::Menu* addMenu(eng::Node* parent, int z);

// A label from the layout factory showing text, in the default colour or
// in colour.
eng::Label* addLabel(eng::Node* parent, int size, eng::Vec2 anchor, eng::Vec2 pos, int z,
                     const std::string& text);
eng::Label* addLabel(eng::Node* parent, int size, eng::Vec2 anchor, eng::Vec2 pos, int z,
                     const std::string& text, const eng::Color4& colour);

// A black layer over the whole visible screen (the 1080 x 1920 canvas and,
// on screens of another shape, the bands beside or above it), see-through
// by alpha, that dialogs and panels are built on.
eng::ColorLayer* addDimLayer(eng::Node* parent, uint8_t alpha, int z);

// The on or off picture of the music and sound switches, as they stand now;
// nothing when the icon is not shown.
void showMusicIcon(eng::Sprite* icon);
void showSoundIcon(eng::Sprite* icon);
// Flips the music switch, stores both switches and starts the music of the
// place it is flipped in.
void switchMusic(void (*startMusic)());
// Flips the sound switch and stores both switches.
void switchSound();

// A few coins flying from `from` to `to` (a coin counter, or where one
// stands on the screens that have it), on parent at z: sprites of their
// own that are gone again within a second. Only a look; nothing waits for
// them.
void flyCoins(eng::Node* parent, eng::Vec2 from, eng::Vec2 to, int z);

// The player's coins as a coin label shows them.
std::string coinsText();
// Shows the new coin count once after it changed.
void refreshCoins(eng::Label* label);

}  // namespace widgets

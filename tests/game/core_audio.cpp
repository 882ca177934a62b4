/*
 * Plays the game's sounds against a recording audio backend and compares the requests it receives
 * as text. A table pairs each play function with the request it must cause, and the prefix of that
 * text decides which of the two switches governs it. The switches are static members of
 * ControlAudio, so the tests set them before calling.
 */
#include <gtest/gtest.h>

#include "core/ControlAudio.h"
#include "support/GameHarness.h"

namespace {

struct Named {
    void (*play)();
    const char* request;
};

const Named kSounds[] = {
    {&ControlAudio::runMusicMenu, "music raw/music.mp3"},
    {&ControlAudio::runMusicPlay, "music raw/music.mp3"},
    {&ControlAudio::runSoundButton, "effect raw/button_click.mp3"},
    {&ControlAudio::runSoundButtonNumber, "effect raw/button_number.mp3"},
    {&ControlAudio::runSoundPass, "effect raw/pass.mp3"},
    {&ControlAudio::runSoundOpendoor, "effect raw/opendoor.mp3"},
    {&ControlAudio::runSoundOpendoorCoins, "effect raw/opendoor_coins.mp3"},
};

// Searching backwards from position 0 tests the start of the text only, so "effect raw/pass.mp3"
// is not music.
bool isMusic(const Named& n) {
    return std::string(n.request).rfind("music ", 0) == 0;
}

}  // namespace

TEST(CoreAudio, EachSoundPlaysItsAssetOnlyWhenItsSwitchIsOn) {
    GameHarness h;
    h.launch();
    for (bool music : {true, false}) {
        for (bool sound : {true, false}) {
            ControlAudio::isMusic = music;
            ControlAudio::isSound = sound;
            for (const Named& n : kSounds) {
                SCOPED_TRACE(testing::Message()
                             << n.request << " music " << music << " sound " << sound);
                ControlAudio::stopBackGround();  // a music request then starts the track
                // Clearing has to follow the stop, which itself records "stopMusic" and
                // "stopEffects" and would spoil the count of one below.
                h.audio().clear();
                n.play();
                bool on = isMusic(n) ? music : sound;
                if (on) {
                    ASSERT_EQ(h.audio().requests().size(), 1u);
                    EXPECT_EQ(h.audio().requests()[0], n.request);
                } else {
                    EXPECT_TRUE(h.audio().requests().empty());
                }
            }
        }
    }
}

TEST(CoreAudio, StopBackGroundStopsMusicThenEffectsWhateverTheSwitches) {
    GameHarness h;
    h.launch();
    ControlAudio::isMusic = false;
    ControlAudio::isSound = false;
    h.audio().clear();
    ControlAudio::stopBackGround();
    EXPECT_EQ(h.audio().requests(), (std::vector<std::string>{"stopMusic", "stopEffects"}));
}

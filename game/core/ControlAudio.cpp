/*
 * Plays music and effects through the platform's audio player, each behind its own switch. The
 * named methods only choose a file and go through runMusic or runSound, which test the switches.
 */
#include "core/ControlAudio.h"

#include "eng/Engine.h"
#include "eng/Platform.h"

bool ControlAudio::isMusic = true;
bool ControlAudio::isSound = true;

namespace {

// Looked up on each call; without a platform it is null and the callers do nothing.
eng::AudioPlayer* player() {
    eng::Platform* platform = eng::Director::getInstance()->getPlatform();
    return platform ? &platform->audio() : nullptr;
}

}  // namespace

void ControlAudio::runMusic(const std::string& path) {
    // Tested only when playback starts: clearing isMusic does not silence a running track, which
    // takes stopBackGround.
    if (!isMusic) return;
    if (eng::AudioPlayer* p = player()) p->playBackgroundMusic(path, true);
}

void ControlAudio::runSound(const std::string& path) {
    if (!isSound) return;
    if (eng::AudioPlayer* p = player()) p->playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

void ControlAudio::stopBackGround() {
    // Neither switch is tested, so this still works after they are turned off.
    eng::AudioPlayer* p = player();
    if (!p) return;
    p->stopBackgroundMusic(false);
    p->stopAllEffects();
}

void ControlAudio::runMusicMenu() {
    runMusic("raw/music.mp3");
}
void ControlAudio::runMusicPlay() {
    runMusic("raw/music.mp3");
}
void ControlAudio::runSoundButton() {
    runSound("raw/button_click.mp3");
}
void ControlAudio::runSoundButtonNumber() {
    runSound("raw/button_number.mp3");
}
void ControlAudio::runSoundPass() {
    runSound("raw/pass.mp3");
}
void ControlAudio::runSoundOpendoor() {
    runSound("raw/opendoor.mp3");
}
void ControlAudio::runSoundOpendoorCoins() {
    runSound("raw/opendoor_coins.mp3");
}

// The music track and the five effects, each gated by its switch.
#pragma once

#include <string>

class ControlAudio {
public:
    ControlAudio() = delete;

    static bool isMusic;
    static bool isSound;

    static void runMusic(const std::string& path);
    static void runSound(const std::string& path);
    static void stopBackGround();

    static void runMusicMenu();
    static void runMusicPlay();
    static void runSoundButton();
    static void runSoundButtonNumber();
    static void runSoundPass();
    static void runSoundOpendoor();
    static void runSoundOpendoorCoins();
};

// Music through SDL_mixer, effects on a device of their own (where the
// driver has one output only, through SDL_mixer on the music's). Missing or unreadable files are
// silent (one log line per path). Pitch is not supported and is ignored.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "eng/Audio.h"
#ifndef __EMSCRIPTEN__
#include "sdl/SdlEffects.h"
#endif

namespace eng {

class SdlAudio : public AudioPlayer {
public:
    // Auto: the effects' own device unless the driver has one output only;
    // Separate tries it on any driver (and falls back when refused).
    enum class Devices { Auto, Separate };
    explicit SdlAudio(Devices devices = Devices::Auto);  // without a device all is silent
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playBackgroundMusic(const std::string& relPath, bool loop) override;
    // releaseData also closes the music's device (where it has one of its
    // own).
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() const override;
    unsigned playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;

    // Whether the music's and the effects' devices are open (the effects'
    // is the music's where the driver has one output only).
    bool musicDeviceOpen() const { return mixOpen_; }
    bool effectDeviceOpen();

private:
    void missing(const std::string& relPath, const char* what);
    bool openMixer(int rate, int frames, bool say = true);
    void closeMixer();
    void shareOneDevice();  // the effects on the music's device from now on
    Mix_Music* loadMusic(const std::string& path);
    void freeMusic();

    bool ready_ = false;   // the audio subsystem is up
    bool shared_ = false;  // the effects play on the music's device
    bool mixOpen_ = false;
    bool mixFailed_ = false;  // said once
    Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicWav_;  // what music_ plays, for a decoded track
    std::string musicPath_;
    int mixRate_ = 0;
    std::set<std::string> reported_;
    std::map<std::string, Mix_Chunk*> chunks_;  // on the shared device
#ifndef __EMSCRIPTEN__
    unsigned playOnEffectDevice(const std::string& relPath, bool loop, float pan, float gain);
    std::map<std::string, std::unique_ptr<EffectSound>> sounds_;
    std::unique_ptr<EffectDevice> effects_;
    bool effectsFailed_ = false;  // said once
#endif
};

}  // namespace eng

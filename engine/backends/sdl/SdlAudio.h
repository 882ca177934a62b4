// Music and effects through SDL_mixer. Missing or unreadable files are
// silent (one log line per path). Pitch is not supported by SDL_mixer and
// is ignored.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <set>
#include <string>

#include "eng/Audio.h"

namespace eng {

class SdlAudio : public AudioPlayer {
public:
    SdlAudio();  // opens the audio device; without one everything is silent
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playBackgroundMusic(const std::string& relPath, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() const override;
    unsigned playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;

private:
    void missing(const std::string& relPath, const char* what);

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> reported_;
};

}  // namespace eng

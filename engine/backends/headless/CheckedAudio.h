// The headless backend's audio: every request is recorded, and, as the
// real player would find out, a sound file that is missing or cut short is
// reported once (one log line per path), without decoding anything.
#pragma once

#include <set>
#include <string>

#include "eng/Audio.h"

namespace eng {

// Why the sound file at `fullPath` would not play (missing, empty, no
// whole first frame), or empty when it would.
std::string soundFileProblem(const std::string& fullPath);

class CheckedAudio : public AudioPlayer {
public:
    explicit CheckedAudio(RecordingAudio& recorder) : recorder_(recorder) {}
    void playBackgroundMusic(const std::string& relPath, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() const override;
    unsigned playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;

private:
    void check(const std::string& relPath, const char* what);

    RecordingAudio& recorder_;
    std::set<std::string> checked_;
};

}  // namespace eng

// The audio player a backend provides, and one that only records.
#pragma once

#include <string>
#include <vector>

namespace eng {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // A request for the track that is playing lets it go on; another track,
    // or music that was stopped, starts from the beginning.
    virtual void playBackgroundMusic(const std::string& relPath, bool loop) = 0;
    // Stops the music; releaseData false keeps it loaded.
    virtual void stopBackgroundMusic(bool releaseData = false) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    // Returns an effect id (0 when nothing plays).
    virtual unsigned playEffect(const std::string& relPath, bool loop = false, float pitch = 1.f,
                                float pan = 0.f, float gain = 1.f) = 0;
    virtual void stopAllEffects() = 0;
};

// Records every request as a line: "music raw/x.mp3", "effect raw/y.mp3",
// "stopMusic", "stopEffects". A request for the track that is playing goes
// on without a line, as the real player lets it go on.
class RecordingAudio : public AudioPlayer {
public:
    void playBackgroundMusic(const std::string& relPath, bool loop) override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    unsigned playEffect(const std::string& relPath, bool loop, float pitch, float pan,
                        float gain) override;
    void stopAllEffects() override;
    const std::vector<std::string>& requests() const { return log_; }
    void clear() { log_.clear(); }

private:
    std::vector<std::string> log_;
    bool playing_ = false;
    std::string track_;
    unsigned nextId_ = 1;
};

}  // namespace eng

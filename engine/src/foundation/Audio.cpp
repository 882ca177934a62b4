#include "eng/Audio.h"

namespace eng {

void RecordingAudio::playBackgroundMusic(const std::string& relPath, bool) {
    if (playing_ && track_ == relPath) return;  // goes on, as in the real player
    log_.push_back("music " + relPath);
    playing_ = true;
    track_ = relPath;
}

void RecordingAudio::stopBackgroundMusic(bool) {
    log_.push_back("stopMusic");
    playing_ = false;
}

unsigned RecordingAudio::playEffect(const std::string& relPath, bool, float, float, float) {
    log_.push_back("effect " + relPath);
    return nextId_++;
}

void RecordingAudio::stopAllEffects() {
    log_.push_back("stopEffects");
}

}  // namespace eng

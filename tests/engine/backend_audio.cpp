// SDL_mixer audio on SDL's dummy driver: music and effects play, missing
// files are silent with one log line each.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "backend_support.h"
#include "sdl/SdlAudio.h"

using namespace eng;
using namespace backend_test;

namespace {

// A 440 Hz tone, 16-bit mono PCM: half a second at 22050 Hz by default.
void writeTone(const std::string& path, double seconds = 0.5, int rate = 22050) {
    const int n = static_cast<int>(rate * seconds);
    std::vector<int16_t> samples(n);
    for (int i = 0; i < n; ++i)
        samples[i] = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(path, std::ios::binary);
    o.write("RIFF", 4);
    u32(o, 36 + n * 2);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);  // PCM
    u16(o, 1);  // mono
    u32(o, rate);
    u32(o, rate * 2);
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, n * 2);
    o.write(reinterpret_cast<const char*>(samples.data()), n * 2);
}

// Asked again for the track it is playing, the player goes on from where
// it is: put at 20 s of a 40 s track, it is still past there afterwards
// (started over, it would be at the first moments of the track).
TEST(SdlAudioPlayer, TheTrackThatIsPlayingGoesOnWhenAskedForAgain) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Scratch scratch;
    writeTone(scratch.path("long.wav"), 40, 8000);
    Assets::setRoot(scratch.dir());
    SdlAudio audio;
    audio.playBackgroundMusic("long.wav", true);
    ASSERT_TRUE(audio.isBackgroundMusicPlaying());
    Mix_PauseMusic();
    ASSERT_EQ(Mix_SetMusicPosition(20), 0) << Mix_GetError();
    audio.playBackgroundMusic("long.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The position is read back once some of the track has been mixed.
    Mix_ResumeMusic();
    double at = 0;
    for (int i = 0; i < 2000 && at <= 0; ++i) {
        SDL_Delay(10);
        at = Mix_GetMusicPosition(nullptr);
    }
    EXPECT_GE(at, 20.0);

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("long.wav", true);  // stopped: starts again
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

TEST(SdlAudioPlayer, PlaysAndStopsAndIsSilentForMissingFiles) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Scratch scratch;
    writeTone(scratch.path("tone.wav"));
    Assets::setRoot(scratch.dir());
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    {
        SdlAudio audio;
        ASSERT_TRUE(lines.empty()) << lines.front();  // the dummy device opens

        audio.playBackgroundMusic("tone.wav", true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.stopBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.playBackgroundMusic("tone.wav", false);  // kept loaded, plays again
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        audio.stopBackgroundMusic(true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());

        unsigned a = audio.playEffect("tone.wav", true, 1.f, -1.f, 0.5f);
        unsigned b = audio.playEffect("tone.wav", false, 2.f, 1.f, 1.f);
        EXPECT_NE(a, 0u);
        EXPECT_NE(b, 0u);
        EXPECT_NE(a, b);
        audio.stopAllEffects();

        EXPECT_EQ(audio.playEffect("raw/none.mp3", false, 1.f, 0.f, 1.f), 0u);
        EXPECT_EQ(audio.playEffect("raw/none.mp3", false, 1.f, 0.f, 1.f), 0u);
        audio.playBackgroundMusic("raw/nomusic.mp3", true);
        audio.playBackgroundMusic("raw/nomusic.mp3", true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    }
    setLogSink({});
    int effectLines = 0, musicLines = 0;
    for (auto& l : lines) {
        if (l.find("raw/none.mp3") != std::string::npos) ++effectLines;
        if (l.find("raw/nomusic.mp3") != std::string::npos) ++musicLines;
    }
    EXPECT_EQ(effectLines, 1);
    EXPECT_EQ(musicLines, 1);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace

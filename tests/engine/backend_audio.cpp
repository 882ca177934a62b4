// The audio on SDL's dummy driver: music and effects play, missing files
// are silent with one log line each, the effects sound as SDL_mixer mixes
// them and the music plays as decoded.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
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

// What the mixer hands the device: every buffer, or from the first that is
// not silent; at most `most` bytes (SDL's disk driver without its delay
// mixes as fast as it can).
class MixCapture {
public:
    enum class From { Start, Sound };
    explicit MixCapture(From from = From::Start, size_t most = SIZE_MAX)
        : from_(from), most_(most) {
        Mix_SetPostMix(&MixCapture::take, this);
    }
    ~MixCapture() { Mix_SetPostMix(nullptr, nullptr); }
    std::vector<uint8_t> bytes() {
        std::lock_guard<std::mutex> lock(m_);
        return bytes_;
    }
    // Waits (real time: the dummy device plays at its pace) for n bytes.
    std::vector<uint8_t> waitFor(size_t n) {
        for (int i = 0; i < 1000 * BRAINVALE_TEST_SLOWDOWN; ++i) {
            auto b = bytes();
            if (b.size() >= n) return b;
            SDL_Delay(10);
        }
        return bytes();
    }

private:
    static void take(void* self, Uint8* out, int len) {
        auto* c = static_cast<MixCapture*>(self);
        std::lock_guard<std::mutex> lock(c->m_);
        if (c->from_ == From::Sound && c->bytes_.empty() &&
            std::all_of(out, out + len, [](Uint8 b) { return b == 0; }))
            return;
        const size_t take = std::min(static_cast<size_t>(len), c->most_ - c->bytes_.size());
        c->bytes_.insert(c->bytes_.end(), out, out + take);
    }
    const From from_;
    const size_t most_;
    std::mutex m_;
    std::vector<uint8_t> bytes_;
};

// The format the mixer's device was opened at.
SDL_AudioSpec mixerSpec() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    SDL_AudioSpec spec{};
    if (Mix_QuerySpec(&rate, &format, &channels) != 1) return spec;
    spec.freq = rate;
    spec.format = format;
    spec.channels = static_cast<Uint8>(channels);
    return spec;
}

// An environment variable set for a scope, over what the environment had.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* was = std::getenv(name)) before_ = was;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (before_)
            ::setenv(name_, before_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

// The first byte of the first buffer of `len` bytes that is not silent.
size_t firstSounding(const std::vector<uint8_t>& b, size_t len) {
    for (size_t at = 0; at + len <= b.size(); at += len)
        for (size_t i = at; i < at + len; ++i)
            if (b[i]) return at;
    return b.size();
}

std::string asset(const char* rel) {
    return std::string(BRAINVALE_ASSET_DIR) + "/" + rel;
}

// The effects decode to the very samples SDL_mixer would mix at the same
// device format: the game's MP3s and a WAV at another rate.
TEST(SdlAudioPlayer, EffectsDecodeAsTheMixerDecodesThem) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Scratch scratch;
    writeTone(scratch.path("tone.wav"));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    Mix_Init(MIX_INIT_MP3);
    const SDL_AudioSpec spec = EffectDevice::spec();
    ASSERT_EQ(Mix_OpenAudio(spec.freq, spec.format, spec.channels, spec.samples), 0);
    for (std::string path :
         {asset("raw/button_click.mp3"), asset("raw/button_number.mp3"), asset("raw/pass.mp3"),
          asset("raw/opendoor.mp3"), asset("raw/opendoor_coins.mp3"), scratch.path("tone.wav")}) {
        SCOPED_TRACE(path);
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        auto sound = loadEffect(path);
        ASSERT_TRUE(sound);
        ASSERT_EQ(sound->data.size(), chunk->alen);
        EXPECT_EQ(std::memcmp(sound->data.data(), chunk->abuf, chunk->alen), 0);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// An effect mixed on its own device gives the samples SDL_mixer gives for
// it on a channel: gain, panning, a loop's seam.
TEST(SdlAudioPlayer, EffectsMixAsTheMixerMixesThem) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Scratch scratch;
    writeTone(scratch.path("tone.wav"), 0.1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    const SDL_AudioSpec spec = EffectDevice::spec();
    const size_t len = spec.samples * 4u;
    auto sound = loadEffect(scratch.path("tone.wav"));
    ASSERT_TRUE(sound);
    struct Case {
        bool loop;
        float pan, gain;
        Uint8 left, right;  // SDL_mixer's panning for pan
        int volume;
    };
    for (Case c : {Case{false, 0.f, 1.f, 255, 255, 128}, Case{false, -0.5f, 0.5f, 255, 128, 64},
                   Case{true, 1.f, 0.8f, 0, 255, 102}}) {
        SCOPED_TRACE(c.pan);
        ASSERT_EQ(Mix_OpenAudio(spec.freq, spec.format, spec.channels, spec.samples), 0);
        Mix_Chunk* chunk = Mix_LoadWAV(scratch.path("tone.wav").c_str());
        ASSERT_NE(chunk, nullptr);
        const size_t want = 12 * len;  // the tone is 4.3 buffers: loops twice
        std::vector<uint8_t> theirs;
        {
            MixCapture capture;
            int ch = Mix_PlayChannel(-1, chunk, c.loop ? -1 : 0);
            ASSERT_GE(ch, 0);
            Mix_Volume(ch, c.volume);
            Mix_SetPanning(ch, c.left, c.right);
            auto all = capture.waitFor(want + 4 * len);
            Mix_HaltChannel(-1);
            const size_t at = firstSounding(all, len);
            ASSERT_LE(at + want, all.size());
            theirs.assign(all.begin() + static_cast<long>(at),
                          all.begin() + static_cast<long>(at + want));
        }
        Mix_FreeChunk(chunk);
        Mix_CloseAudio();

        // Mixed by hand, buffer by buffer, as the audio thread would.
        EffectDevice mixer(EffectDevice::Output::None);
        ASSERT_EQ(mixer.play(&*sound, c.loop, c.pan, c.gain), 1u);
        std::vector<uint8_t> ours(want);
        for (size_t at = 0; at < want; at += len)
            mixer.mix(ours.data() + at, static_cast<int>(len));
        EXPECT_TRUE(ours == theirs);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The effects' device opens for a sound and closes once all have been
// quiet for a while, and opens again for the next.
TEST(SdlAudioPlayer, TheEffectsDeviceIsOpenOnlyAroundSounds) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Scratch scratch;
    writeTone(scratch.path("tone.wav"), 0.05);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    auto sound = loadEffect(scratch.path("tone.wav"));
    ASSERT_TRUE(sound);
    {
        EffectDevice device(EffectDevice::Output::Device, 22050);  // half a second
        EXPECT_FALSE(device.isOpen());
        for (int round = 0; round < 2; ++round) {
            ASSERT_NE(device.play(&*sound, false, 0.f, 1.f), 0u) << device.openError();
            EXPECT_TRUE(device.isOpen());
            for (int i = 0; i < 500 * BRAINVALE_TEST_SLOWDOWN && device.isOpen(); ++i)
                SDL_Delay(10);
            EXPECT_FALSE(device.isOpen());
        }
        // A looping sound keeps it open until stopped.
        ASSERT_NE(device.play(&*sound, true, 0.f, 1.f), 0u);
        SDL_Delay(1000);
        EXPECT_TRUE(device.isOpen());
        device.stopAll();
        for (int i = 0; i < 500 * BRAINVALE_TEST_SLOWDOWN && device.isOpen(); ++i) SDL_Delay(10);
        EXPECT_FALSE(device.isOpen());
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The music's device runs at the track's rate (22.05 kHz), so the track
// reaches it sample for sample as decoded, nothing resampled.
TEST(SdlAudioPlayer, TheMusicPlaysAsDecoded) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    const std::string music = asset("raw/music.mp3");
    ASSERT_EQ(audioFileRate(music), 22050);
    Assets::setRoot(BRAINVALE_ASSET_DIR);
    SdlAudio audio;
    const SDL_AudioSpec spec = mixerSpec();
    EXPECT_EQ(spec.freq, 22050);
    auto decoded = loadSound(music, spec);
    ASSERT_TRUE(decoded);
    const size_t len = 4096u * 4u, want = 3 * len;
    std::vector<uint8_t> played;
    {
        MixCapture capture;
        audio.playBackgroundMusic("raw/music.mp3", true);
        auto all = capture.waitFor(want + 4 * len);
        const size_t at = firstSounding(all, len);
        ASSERT_LE(at + want, all.size());
        played.assign(all.begin() + static_cast<long>(at),
                      all.begin() + static_cast<long>(at + want));
    }
    audio.stopBackgroundMusic();
    ASSERT_GE(decoded->data.size(), want);
    EXPECT_TRUE(std::equal(played.begin(), played.end(), decoded->data.begin()));
}

// The track, decoded whole in memory, plays as SDL_mixer streaming the MP3
// plays it, from its start to its end, and then loops without a gap, each
// time as the first. (SDL_mixer's own second pass differs from its first in
// a few samples by one step: its decoder's state after the rewind.) SDL's
// disk driver without its delay plays the 40 s at once.
TEST(SdlAudioPlayer, TheDecodedTrackPlaysAsTheMixerStreamsTheMp3AndLoopsWithoutAGap) {
    // Over the environment's driver (a hint would not be).
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", "/dev/null"),
        delay("SDL_DISKAUDIODELAY", "0");
    Assets::setRoot(BRAINVALE_ASSET_DIR);
    const size_t want = 22050u * 4u * 40u;  // 16-bit stereo, past the 32 s track's end
    std::vector<uint8_t> ours, theirs;
    size_t track = 0;  // its bytes at the device's format
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.musicDeviceOpen());
        auto decoded = loadSound(asset("raw/music.mp3"), mixerSpec());
        ASSERT_TRUE(decoded);
        track = decoded->data.size();
        {
            MixCapture capture(MixCapture::From::Sound, want);
            audio.playBackgroundMusic("raw/music.mp3", true);
            ours = capture.waitFor(want);
        }
        audio.stopBackgroundMusic(true);
        Mix_Music* mp3 = Mix_LoadMUS(asset("raw/music.mp3").c_str());
        ASSERT_NE(mp3, nullptr) << Mix_GetError();
        {
            MixCapture capture(MixCapture::From::Sound, track);
            Mix_PlayMusic(mp3, -1);
            theirs = capture.waitFor(track);
        }
        Mix_HaltMusic();
        Mix_FreeMusic(mp3);
    }
    ASSERT_EQ(ours.size(), want);
    ASSERT_EQ(theirs.size(), track);
    ASSERT_LT(track, want);
    auto sameUntil = [](const uint8_t* a, const uint8_t* b, size_t n) {
        return static_cast<size_t>(std::mismatch(a, a + n, b).first - a);
    };
    EXPECT_EQ(sameUntil(ours.data(), theirs.data(), track), track) << "the first pass differs";
    const size_t again = want - track;
    EXPECT_EQ(sameUntil(ours.data() + track, ours.data(), again), again)
        << "the second pass is not the first";

    // Only a track that fits its limit is decoded whole (the mono track is
    // half its stereo bytes); a longer one streams.
    EXPECT_TRUE(mp3AsWav(asset("raw/music.mp3"), track / 2));
    EXPECT_FALSE(mp3AsWav(asset("raw/music.mp3"), track / 2 - 1));
}

// Where the driver refuses a second output device (as SDL's dummy does),
// whichever of music and effects comes second makes them share one.
TEST(SdlAudioPlayer, EffectsShareTheMusicsDeviceWhereTheDriverHasOneOutput) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    Scratch scratch;
    writeTone(scratch.path("tone.wav"), 0.05);
    writeTone(scratch.path("long.wav"), 10, 22050);
    Assets::setRoot(scratch.dir());
    {
        SdlAudio audio(SdlAudio::Devices::Separate);
        audio.playBackgroundMusic("long.wav", true);
        ASSERT_TRUE(audio.musicDeviceOpen());
        int rate = 0;
        ASSERT_EQ(Mix_QuerySpec(&rate, nullptr, nullptr), 1);
        EXPECT_EQ(rate, 22050);  // the track's own
        EXPECT_FALSE(audio.effectDeviceOpen());
        EXPECT_NE(audio.playEffect("tone.wav", false, 1.f, 0.f, 1.f), 0u);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_TRUE(audio.effectDeviceOpen());  // the music's
    }
    {
        SdlAudio audio(SdlAudio::Devices::Separate);
        EXPECT_NE(audio.playEffect("tone.wav", true, 1.f, 0.f, 1.f), 0u);
        EXPECT_TRUE(audio.effectDeviceOpen());
        EXPECT_FALSE(audio.musicDeviceOpen());
        audio.playBackgroundMusic("long.wav", true);
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        EXPECT_NE(audio.playEffect("tone.wav", false, 1.f, 0.f, 1.f), 0u);
    }
}

}  // namespace

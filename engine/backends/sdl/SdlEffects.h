// Sound effects on an audio device of their own, mixed as SDL_mixer mixes
// its channels. The device is open only while effects play (and ten seconds
// after), so a still screen keeps no audio thread waking for it; the
// music's device can then take long buffers without delaying a tap's sound.
#pragma once

#include <SDL.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

// Samples in the effects' device format (see EffectDevice::spec()).
struct EffectSound {
    std::vector<uint8_t> data;
};

// Decodes a WAV or MP3 file and converts it to the format of `to` (the
// effects' device format by default); nullopt when it cannot.
std::optional<EffectSound> loadEffect(const std::string& path);
std::optional<EffectSound> loadSound(const std::string& path, const SDL_AudioSpec& to);

// The sample rate of a WAV or MP3 file, from its header.
std::optional<int> audioFileRate(const std::string& path);

// An MP3 file decoded whole into the bytes of a WAV file (16-bit, at its
// own rate and channels); nullopt for a WAV, a file that cannot be decoded
// or one whose samples come to more than `limit` bytes.
std::optional<std::vector<uint8_t>> mp3AsWav(const std::string& path, size_t limit);

class EffectDevice {
public:
    // 44.1 kHz stereo 16-bit in 1024-frame buffers: 23 ms a buffer, so a
    // sound that opens the device starts within two of them.
    static SDL_AudioSpec spec();
    static constexpr int kVoices = 32;
    // How long all voices stay silent before the device closes: ten
    // seconds, longer than a player's pause between taps, as opening a real
    // device can take tens of milliseconds of the tap that asks for it.
    static constexpr long kQuietFrames = 44100L * 10;

    // None: no device, only the voices and mix(), for a test to mix by hand.
    enum class Output { Device, None };
    explicit EffectDevice(Output output = Output::Device, long quietFrames = kQuietFrames);
    ~EffectDevice();
    EffectDevice(const EffectDevice&) = delete;
    EffectDevice& operator=(const EffectDevice&) = delete;

    // Starts a sound (which must outlive its playing) on the first free
    // voice; returns the voice + 1, or 0 when the device cannot open or all
    // voices play. Pan and gain as SDL_mixer's panning and channel volume.
    unsigned play(const EffectSound* sound, bool loop, float pan, float gain);
    void stopAll();
    bool isOpen();  // also while closing
    const std::string& openError() const { return openError_; }

    // What the device plays next: len bytes of the voices mixed, as the
    // audio thread asks for them.
    void mix(uint8_t* out, int len);

private:
    struct Voice {
        const EffectSound* sound = nullptr;
        size_t at = 0;  // bytes played
        bool loop = false;
        int volume = SDL_MIX_MAXVOLUME;
        float left = 1.f, right = 1.f;  // 1, 1: not panned
    };
    static void callback(void* self, Uint8* out, int len);
    void mixVoice(Voice& v, uint8_t* out, int len);
    void closeWhenQuiet();

    std::array<Voice, kVoices> voices_{};  // under the device's lock
    std::vector<uint8_t> panned_;          // the audio thread's scratch
    long quietFrames_ = 0;                 // under the device's lock
    bool signalled_ = false;               // under the device's lock: quiet_ was set

    const Output output_;
    const long quietLimit_;
    std::mutex mutex_;  // guards dev_ and the flags below
    std::condition_variable wake_;
    SDL_AudioDeviceID dev_ = 0;
    bool quiet_ = false;  // the device has been silent for kQuietFrames
    bool stop_ = false;
    bool closing_ = false;  // a device quiet too long is being closed
    std::string openError_;
    std::thread closer_;
};

}  // namespace eng

#ifndef __EMSCRIPTEN__  // a browser mixes the effects with the music (SdlAudio)
#include "sdl/SdlEffects.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace eng {

namespace {

struct Pcm {
    SDL_AudioFormat format = AUDIO_S16SYS;
    int channels = 0;
    int rate = 0;
    std::vector<uint8_t> data;
};

bool readWav(const std::string& path, Pcm& pcm) {
    SDL_AudioSpec spec;
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return false;
    pcm.format = spec.format;
    pcm.channels = spec.channels;
    pcm.rate = spec.freq;
    pcm.data.assign(buf, buf + len);
    SDL_FreeWAV(buf);
    return true;
}

using Mp3 = std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)>;

Mp3 openMp3(const std::string& path, long& rate, int& channels) {
    int err = MPG123_OK;
    Mp3 h(mpg123_new(nullptr, &err), &mpg123_delete);
    if (!h) return h;
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    int encoding = 0;
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK ||
        mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK)
        h.reset();
    return h;
}

// Fails past `limit` bytes decoded.
bool readMp3(const std::string& path, Pcm& pcm, size_t limit = SIZE_MAX) {
    long rate = 0;
    int channels = 0;
    Mp3 h = openMp3(path, rate, channels);
    if (!h) return false;
    // One format for the whole file, 16-bit as the device takes it.
    mpg123_format_none(h.get());
    mpg123_format(h.get(), rate, channels, MPG123_ENC_SIGNED_16);
    unsigned char buf[16384];
    for (;;) {
        size_t got = 0;
        int rc = mpg123_read(h.get(), buf, sizeof buf, &got);
        pcm.data.insert(pcm.data.end(), buf, buf + got);
        if (pcm.data.size() > limit) return false;
        if (rc == MPG123_DONE) break;
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT) return false;
    }
    mpg123_close(h.get());
    pcm.format = AUDIO_S16SYS;
    pcm.channels = channels;
    pcm.rate = static_cast<int>(rate);
    return !pcm.data.empty();
}

bool isWav(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    char magic[4] = {};
    bool wav = SDL_RWread(rw, magic, 1, 4) == 4 && std::memcmp(magic, "RIFF", 4) == 0;
    SDL_RWclose(rw);
    return wav;
}

}  // namespace

std::optional<int> audioFileRate(const std::string& path) {
    if (isWav(path)) {
        Pcm pcm;
        if (!readWav(path, pcm)) return std::nullopt;
        return pcm.rate;
    }
    long rate = 0;
    int channels = 0;
    if (!openMp3(path, rate, channels)) return std::nullopt;
    return static_cast<int>(rate);
}

std::optional<std::vector<uint8_t>> mp3AsWav(const std::string& path, size_t limit) {
    Pcm pcm;
    if (isWav(path) || !readMp3(path, pcm, limit)) return std::nullopt;
    const auto bytes = static_cast<uint32_t>(pcm.data.size());
    const auto channels = static_cast<uint16_t>(pcm.channels);
    const auto rate = static_cast<uint32_t>(pcm.rate);
    std::vector<uint8_t> wav;
    wav.reserve(44 + pcm.data.size());
    auto text = [&](const char* four) { wav.insert(wav.end(), four, four + 4); };
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    le(36 + bytes, 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);  // PCM
    le(channels, 2);
    le(rate, 4);
    le(rate * channels * 2, 4);
    le(channels * 2u, 2);
    le(16, 2);
    text("data");
    le(bytes, 4);
    wav.insert(wav.end(), pcm.data.begin(), pcm.data.end());
    return wav;
}

std::optional<EffectSound> loadEffect(const std::string& path) {
    return loadSound(path, EffectDevice::spec());
}

std::optional<EffectSound> loadSound(const std::string& path, const SDL_AudioSpec& to) {
    Pcm pcm;
    if (!(isWav(path) ? readWav(path, pcm) : readMp3(path, pcm))) return std::nullopt;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, pcm.format, static_cast<Uint8>(pcm.channels), pcm.rate, to.format,
                          to.channels, to.freq) < 0)
        return std::nullopt;
    EffectSound sound;
    if (!cvt.needed) {
        sound.data = std::move(pcm.data);
    } else {
        cvt.len = static_cast<int>(pcm.data.size());
        sound.data.resize(static_cast<size_t>(cvt.len) * static_cast<size_t>(cvt.len_mult));
        std::copy(pcm.data.begin(), pcm.data.end(), sound.data.begin());
        cvt.buf = sound.data.data();
        if (SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
        sound.data.resize(static_cast<size_t>(cvt.len_cvt));
    }
    if (sound.data.empty()) return std::nullopt;
    return sound;
}

SDL_AudioSpec EffectDevice::spec() {
    SDL_AudioSpec s{};
    s.freq = 44100;
    s.format = AUDIO_S16SYS;
    s.channels = 2;
    s.samples = 1024;
    return s;
}

EffectDevice::EffectDevice(Output output, long quietFrames)
    : output_(output), quietLimit_(quietFrames) {
    if (output_ == Output::Device) closer_ = std::thread([this] { closeWhenQuiet(); });
}

EffectDevice::~EffectDevice() {
    if (!closer_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    closer_.join();
    if (dev_) SDL_CloseAudioDevice(dev_);
}

unsigned EffectDevice::play(const EffectSound* sound, bool loop, float pan, float gain) {
    if (!sound || sound->data.empty()) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    bool opened = false;
    if (!dev_ && output_ == Output::Device) {
        SDL_AudioSpec want = spec();
        want.callback = &EffectDevice::callback;
        want.userdata = this;
        SDL_AudioSpec have;
        // Any other format the hardware wants SDL converts to: the sounds
        // stay in this one.
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (!dev_) {
            openError_ = SDL_GetError();
            return 0;
        }
        openError_.clear();
        opened = true;
    }
    if (dev_) SDL_LockAudioDevice(dev_);
    unsigned id = 0;
    for (int i = 0; i < kVoices && !id; ++i) {
        Voice& v = voices_[static_cast<size_t>(i)];
        if (v.sound) continue;
        v = Voice{};
        v.sound = sound;
        v.loop = loop;
        v.volume = static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * SDL_MIX_MAXVOLUME));
        // SDL_mixer's panning: each side at most full, scaled in 1/255ths.
        const float p = std::clamp(pan, -1.f, 1.f);
        const long left = std::lround(255 * std::min(1.f, 1.f - p));
        const long right = std::lround(255 * std::min(1.f, 1.f + p));
        v.left = static_cast<float>(left) / 255.0f;
        v.right = static_cast<float>(right) / 255.0f;
        if (left == 255 && right == 255) v.left = v.right = 1.f;
        id = static_cast<unsigned>(i) + 1;
    }
    quietFrames_ = 0;
    signalled_ = false;
    quiet_ = false;
    if (dev_) SDL_UnlockAudioDevice(dev_);
    if (opened) SDL_PauseAudioDevice(dev_, 0);
    return id;
}

void EffectDevice::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (dev_) SDL_LockAudioDevice(dev_);
    for (Voice& v : voices_) v.sound = nullptr;
    if (dev_) SDL_UnlockAudioDevice(dev_);
}

bool EffectDevice::isOpen() {
    std::lock_guard<std::mutex> lock(mutex_);
    return dev_ != 0 || closing_;
}

void EffectDevice::callback(void* self, Uint8* out, int len) {
    static_cast<EffectDevice*>(self)->mix(out, len);
}

void EffectDevice::mixVoice(Voice& v, uint8_t* out, int len) {
    const bool panned = v.left != 1.f || v.right != 1.f;
    int index = 0;
    while (v.sound && index < len) {
        const size_t left = v.sound->data.size() - v.at;
        const int n = static_cast<int>(std::min(left, static_cast<size_t>(len - index)));
        const uint8_t* src = v.sound->data.data() + v.at;
        if (panned) {
            panned_.assign(src, src + n);
            auto* s = reinterpret_cast<Sint16*>(panned_.data());
            for (int i = 0; i + 1 < n / 2; i += 2) {
                s[i] = static_cast<Sint16>(static_cast<float>(s[i]) * v.left);
                s[i + 1] = static_cast<Sint16>(static_cast<float>(s[i + 1]) * v.right);
            }
            src = panned_.data();
        }
        SDL_MixAudioFormat(out + index, src, AUDIO_S16SYS, static_cast<Uint32>(n), v.volume);
        index += n;
        v.at += static_cast<size_t>(n);
        if (v.at == v.sound->data.size()) {
            v.at = 0;
            if (!v.loop) v.sound = nullptr;
        }
    }
}

void EffectDevice::mix(uint8_t* out, int len) {
    std::memset(out, 0, static_cast<size_t>(len));
    bool any = false;
    for (Voice& v : voices_) {
        if (!v.sound) continue;
        mixVoice(v, out, len);
        any = true;
    }
    if (any) {
        quietFrames_ = 0;
        return;
    }
    quietFrames_ += len / 4;
    // Never waits on the closer, which holds the lock while it joins this
    // thread: tried again at the next buffer.
    if (quietFrames_ >= quietLimit_ && !signalled_ && mutex_.try_lock()) {
        quiet_ = true;
        signalled_ = true;
        mutex_.unlock();
        wake_.notify_one();
    }
}

void EffectDevice::closeWhenQuiet() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || quiet_; });
        if (stop_) return;
        quiet_ = false;
        if (!dev_) continue;
        SDL_LockAudioDevice(dev_);
        bool idle = quietFrames_ >= quietLimit_;
        SDL_UnlockAudioDevice(dev_);
        if (idle) {
            // Paused, its thread calls back no more; closed without the
            // lock, as some drivers wait for their buffers to play out
            // while a tap's sound may want a device already.
            const SDL_AudioDeviceID old = dev_;
            SDL_PauseAudioDevice(old, 1);
            dev_ = 0;
            quietFrames_ = 0;
            signalled_ = false;
            closing_ = true;
            lock.unlock();
            SDL_CloseAudioDevice(old);
            lock.lock();
            closing_ = false;
        }
    }
}

}  // namespace eng
#endif

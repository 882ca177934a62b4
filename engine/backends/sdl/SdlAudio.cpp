#include "sdl/SdlAudio.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "eng/Assets.h"
#include "eng/Log.h"

namespace eng {

namespace {

#ifndef __EMSCRIPTEN__
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card ALSA's library writes each step of SDL's failed
// probe to stderr; the mixer's own line below says it once. SDL loads the
// library at run time, so its error handler is set in the same copy.
void quietAlsa() {
#ifndef __EMSCRIPTEN__  // a browser has no ALSA, and no dlopen
    // Verbose runs keep ALSA's own messages.
    if (isVerbose()) return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&ignoreAlsa);
#endif
}

}  // namespace

// A device at the track's own rate takes it without resampling; buffers of
// about 0.19 s wake its thread five times a second. The effects, which must
// start with a tap, have a device of their own, open while they play.
#ifndef __EMSCRIPTEN__
constexpr double kMusicBufferSeconds = 0.186;
#endif

// Where the driver offers one output device only (a browser, every driver
// of SDL's phone port, SDL's dummy and disk drivers), the effects share the
// music's device, as SDL_mixer's channels: where it is heard at 44.1 kHz
// in 46 ms buffers, so that a tap's sound starts with it; on the silent
// drivers as the music's own device is.
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
constexpr int kSharedRate = 44100;
constexpr int kSharedFrames = 2048;
#else
constexpr int kSharedRate = 22050;
constexpr int kSharedFrames = 4096;
#endif

bool oneOutputOnly() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    return true;
#else
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0);
#endif
}

SdlAudio::SdlAudio(Devices devices) {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); playing nothing", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    ready_ = true;
    if (devices == Devices::Auto && oneOutputOnly()) {
        shareOneDevice();
    } else {
#ifndef __EMSCRIPTEN__
        effects_ = std::make_unique<EffectDevice>();
#endif
    }
}

void SdlAudio::shareOneDevice() {
    shared_ = true;
#ifndef __EMSCRIPTEN__
    effects_.reset();
    sounds_.clear();
#endif
    if (mixOpen_ || openMixer(kSharedRate, kSharedFrames)) Mix_AllocateChannels(32);
}

SdlAudio::~SdlAudio() {
    if (!ready_) return;
#ifndef __EMSCRIPTEN__
    effects_.reset();
#endif
    closeMixer();
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::openMixer(int rate, int frames, bool say) {
    if (mixOpen_) return true;
    if (Mix_OpenAudio(rate, MIX_DEFAULT_FORMAT, 2, frames) != 0) {
        if (!say) return false;
        if (!mixFailed_) log("audio: cannot open the mixer (%s); playing nothing", Mix_GetError());
        mixFailed_ = true;
        return false;
    }
    mixOpen_ = true;
    mixRate_ = rate;
    return true;
}

void SdlAudio::closeMixer() {
    if (!mixOpen_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    freeMusic();
    Mix_CloseAudio();
    mixOpen_ = false;
}

void SdlAudio::missing(const std::string& relPath, const char* what) {
    // insert reports true only for a path not yet in the set, so a file requested again and again
    // logs once.
    if (reported_.insert(relPath).second)
        log("audio: cannot load %s %s; silent", what, relPath.c_str());
}

void SdlAudio::playBackgroundMusic(const std::string& relPath, bool loop) {
    if (!ready_) return;
    // The track already playing goes on: screens ask for it each time they
    // are built.
    if (music_ && musicPath_ == relPath && Mix_PlayingMusic()) return;
    if (!music_ || musicPath_ != relPath) {
        Mix_HaltMusic();
        freeMusic();
        auto full = Assets::resolve(relPath);
        if (!full) return;  // refused: Assets logged it
#ifndef __EMSCRIPTEN__
        if (!shared_) {
            const int rate = audioFileRate(*full).value_or(44100);
            if (mixOpen_ && rate != mixRate_) closeMixer();
            const auto blocks = std::max(1L, std::lround(rate * kMusicBufferSeconds / 1024));
            const int frames = static_cast<int>(blocks) * 1024;
            const bool effectsOpen = effects_ && effects_->isOpen();
            if (!openMixer(rate, frames, !effectsOpen) && effectsOpen) {
                // A driver with one output device, busy with the effects:
                // from now on they share the music's.
                shareOneDevice();
            }
        }
#endif
        if (!mixOpen_) return;
        music_ = loadMusic(*full);
        if (!music_) {
            missing(relPath, "music");
            return;
        }
        musicPath_ = relPath;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic(bool releaseData) {
    if (!mixOpen_) return;
    if (!shared_ && releaseData) {
        closeMixer();  // nothing else plays on it
        return;
    }
    // Kept open: some drivers wait for two buffers to play out as they
    // close, a freeze at the tap that turns the music off.
    Mix_HaltMusic();
    if (releaseData) freeMusic();
}

// An MP3 track is decoded once, whole, into a WAV in memory, which
// SDL_mixer plays as it plays a WAV file (the same samples, loops and
// seeking): the audio thread then does not decode it buffer by buffer, most
// of its work on a still screen. The game's 32 s track: 1.4 MB, 6 ms here.
// A track longer than six minutes or so is streamed as before.
Mix_Music* SdlAudio::loadMusic(const std::string& path) {
#ifndef __EMSCRIPTEN__  // the browser's download is what counts there
    constexpr size_t kMostDecoded = 16u << 20;
    if (auto wav = mp3AsWav(path, kMostDecoded)) {
        musicWav_ = std::move(*wav);
        SDL_RWops* rw = SDL_RWFromConstMem(musicWav_.data(), static_cast<int>(musicWav_.size()));
        if (Mix_Music* m = Mix_LoadMUS_RW(rw, 1)) return m;
        musicWav_.clear();
    }
#endif
    return Mix_LoadMUS(path.c_str());
}

void SdlAudio::freeMusic() {
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicWav_.clear();
    musicWav_.shrink_to_fit();
    musicPath_.clear();
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    return mixOpen_ && Mix_PlayingMusic() != 0;
}

bool SdlAudio::effectDeviceOpen() {
#ifndef __EMSCRIPTEN__
    if (effects_) return effects_->isOpen();
#endif
    return shared_ && mixOpen_;
}

unsigned SdlAudio::playEffect(const std::string& relPath, bool loop, float /*pitch*/, float pan,
                              float gain) {
#ifndef __EMSCRIPTEN__
    if (effects_) return playOnEffectDevice(relPath, loop, pan, gain);
#endif
    if (!shared_) return 0;
    if (!mixOpen_) shareOneDevice();  // closed with the track released
    if (!mixOpen_) return 0;
    Mix_Chunk* chunk = nullptr;
    auto it = chunks_.find(relPath);
    if (it != chunks_.end()) {
        chunk = it->second;
    } else {
        auto full = Assets::resolve(relPath);
        if (!full) return 0;
        chunk = Mix_LoadWAV(full->c_str());
        if (!chunk) {
            missing(relPath, "effect");
            return 0;
        }
        chunks_.emplace(relPath, chunk);
    }
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return 0;
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.f, 1.f);
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + p)));
    Mix_SetPanning(ch, left, right);
    return static_cast<unsigned>(ch) + 1;
}

#ifndef __EMSCRIPTEN__
unsigned SdlAudio::playOnEffectDevice(const std::string& relPath, bool loop, float pan,
                                      float gain) {
    auto it = sounds_.find(relPath);
    if (it == sounds_.end()) {
        auto full = Assets::resolve(relPath);
        if (!full) return 0;
        auto sound = loadEffect(*full);
        if (!sound) {
            missing(relPath, "effect");
            return 0;
        }
        it = sounds_.emplace(relPath, std::make_unique<EffectSound>(std::move(*sound))).first;
    }
    unsigned id = effects_->play(it->second.get(), loop, pan, gain);
    if (!id && !effects_->openError().empty() && mixOpen_) {
        // A driver with one output device, busy with the music: the
        // effects share it from now on.
        shareOneDevice();
        return playEffect(relPath, loop, 1.f, pan, gain);
    }
    if (!id && !effects_->openError().empty() && !effectsFailed_) {
        log("audio: cannot open the effects' device (%s); no effects",
            effects_->openError().c_str());
        effectsFailed_ = true;
    }
    return id;
}
#endif

void SdlAudio::stopAllEffects() {
#ifndef __EMSCRIPTEN__
    if (effects_) effects_->stopAll();
#endif
    if (shared_ && mixOpen_) Mix_HaltChannel(-1);
}

}  // namespace eng

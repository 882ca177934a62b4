/*
 * Plays one music track and many overlapping effects through SDL_mixer. The constructor sets open_
 * only after the device and mixer are ready, and the public methods do nothing while it is false.
 * Paths go through Assets::resolve before loading. The current track stays in music_ with its path
 * beside it, while effects are loaded on first use and kept in chunks_ until the destructor frees
 * them.
 */
#include "sdl/SdlAudio.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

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

SdlAudio::SdlAudio() {
    // Has to come before SDL_InitSubSystem, whose probing of the sound card is what makes ALSA
    // write.
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: no audio device (%s); playing nothing", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        log("audio: cannot open the mixer (%s); playing nothing", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Up to 32 effects sound at once. With all channels busy Mix_PlayChannel finds none free, and
    // playEffect returns 0.
    Mix_AllocateChannels(32);
    open_ = true;
}

// Playback is halted before the music and chunks are freed, and these are freed before the mixer
// that played them is closed.
SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (music_) Mix_FreeMusic(music_);
    for (auto& [path, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::missing(const std::string& relPath, const char* what) {
    // insert reports true only for a path not yet in the set, so a file requested again and again
    // logs once.
    if (reported_.insert(relPath).second)
        log("audio: cannot load %s %s; silent", what, relPath.c_str());
}

void SdlAudio::playBackgroundMusic(const std::string& relPath, bool loop) {
    if (!open_) return;
    // The track already playing goes on: screens ask for it each time they
    // are built.
    if (music_ && musicPath_ == relPath && Mix_PlayingMusic()) return;
    // Skipped when the wanted track is loaded but has stopped; it then starts again without being
    // read from disk.
    if (!music_ || musicPath_ != relPath) {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        // Pointer and path are cleared before the load, so a failure leaves no stale track behind
        // and the next request tries the file again.
        music_ = nullptr;
        musicPath_.clear();
        auto full = Assets::resolve(relPath);
        if (!full) return;  // refused: Assets logged it
        music_ = Mix_LoadMUS(full->c_str());
        if (!music_) {
            missing(relPath, "music");
            return;
        }
        musicPath_ = relPath;
    }
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void SdlAudio::stopBackgroundMusic(bool releaseData) {
    if (!open_) return;
    Mix_HaltMusic();
    // Without releaseData the track stays loaded, and a later request for the same path only has
    // to start it.
    if (releaseData && music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

unsigned SdlAudio::playEffect(const std::string& relPath, bool loop, float /*pitch*/, float pan,
                              float gain) {
    if (!open_) return 0;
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
        // Only loaded chunks are stored, so a file that failed is tried again at the next call.
        chunks_.emplace(relPath, chunk);
    }
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return 0;
    // The channel is known only once the effect has started, so volume and panning follow. Both
    // are set each time because a channel keeps the volume of its previous effect.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)));
    float p = std::clamp(pan, -1.f, 1.f);
    // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and pan 0 gives 255
    // on both.
    auto left = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f - p)));
    auto right = static_cast<Uint8>(std::lround(255 * std::min(1.f, 1.f + p)));
    Mix_SetPanning(ch, left, right);
    // Channels count from 0, so one is added to keep 0 free for "nothing played".
    return static_cast<unsigned>(ch) + 1;
}

void SdlAudio::stopAllEffects() {
    if (open_) Mix_HaltChannel(-1);
}

}  // namespace eng

/*
 * Plays music and effects through SDL_mixer, whose device open() starts and the destructor closes.
 * Sounds are read on first use into two caches, keyed by the name the game gave, and stay there
 * until unloadEffect or the destructor frees them. playEffect notes its new id against the mixing
 * channel it got, and stopEffect searches that table to find the channel again. A sound has to be
 * off its channels before it is freed, so halting comes before freeing.
 */
#include "tide/services/SdlMixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace tide {

namespace {
// Sizes the channel pool in open() and bounds the search in unloadEffect, so both see the same
// channels.
constexpr int kChannels = 32;

// ALSA and the sound servers print their own complaints on standard error when there is no
// device; the game says it in one log line instead, so the terminal stays quiet while the
// device opens.
class QuietStandardError {
  public:
    QuietStandardError() : _saved(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the old descriptor was saved, since otherwise it could not be put
        // back.
        if (_saved >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        ::dup2(_saved, STDERR_FILENO);
        ::close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

  private:
    int _saved;
};

int mixerVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

std::string resolve(const std::string& file) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(file);
    if (full.empty()) log("sound not found: %s", file.c_str());
    return full;
}

// The sound under `file` in `cache`, read with `load` on first use; null (and said in the log)
// when the file is missing or unreadable.
template <typename Sound, typename Load>
Sound* loadCached(std::unordered_map<std::string, Sound*>& cache, const std::string& file,
                  Load load) {
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    std::string path = resolve(file);
    // A failure is not cached, so the next call for the same name looks for the file again.
    if (path.empty()) return nullptr;
    Sound* sound = load(path.c_str());
    if (!sound) {
        log("audio: cannot read %s: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    cache[file] = sound;
    return sound;
}
}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::open() {
    std::unique_ptr<SdlMixerAudioBackend> backend(new SdlMixerAudioBackend());
    // Holds a copy of the error text, because the clean-up calls below may replace SDL's own, and
    // the log line is written after standard error is back.
    std::string failure;
    {
        QuietStandardError quiet;
        // Audio that was already running belongs to someone else; _subsystemStarted stays false
        // then, and the destructor leaves it running.
        if (!SDL_WasInit(SDL_INIT_AUDIO)) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                failure = SDL_GetError();
            else
                backend->_subsystemStarted = true;
        }
        if (failure.empty()) {
            Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
            if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
                failure = Mix_GetError();
                Mix_Quit();
                if (backend->_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
                // Returning null below still destroys the backend, and the cleared flag keeps its
                // destructor from quitting the subsystem a second time.
                backend->_subsystemStarted = false;
            }
        }
    }
    if (!failure.empty()) {
        log("audio: no sound device (%s); playing silently", failure.c_str());
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return backend;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    // Playback stops first, then the sounds are freed, and the device closes last, as the sounds
    // belong to the open mixer.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& kv : _effects) Mix_FreeChunk(kv.second);
    for (auto& kv : _music) Mix_FreeMusic(kv.second);
    Mix_CloseAudio();
    Mix_Quit();
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

_Mix_Music* SdlMixerAudioBackend::loadMusic(const std::string& file) {
    return loadCached(_music, file, [](const char* path) { return Mix_LoadMUS(path); });
}

Mix_Chunk* SdlMixerAudioBackend::loadEffect(const std::string& file) {
    return loadCached(_effects, file, [](const char* path) { return Mix_LoadWAV(path); });
}

void SdlMixerAudioBackend::playMusic(const std::string& file, bool loop) {
    Mix_Music* music = loadMusic(file);
    if (!music) return;
    // Mix_PlayMusic counts plays, so 1 is once; Mix_PlayChannel in playEffect counts repeats, so
    // once is 0 there. In both, -1 loops without end.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        log("audio: cannot play %s: %s", file.c_str(), Mix_GetError());
    }
}

void SdlMixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
}
void SdlMixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}
void SdlMixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}
void SdlMixerAudioBackend::preloadMusic(const std::string& file) {
    // The pointer is dropped on purpose: the cache keeps the music for a later playMusic.
    loadMusic(file);
}
bool SdlMixerAudioBackend::isMusicPlaying() const {
    // SDL_mixer counts paused music as playing, hence the second test.
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}
void SdlMixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& file, bool loop, float /*pitch*/,
                                          float pan, float gain) {
    Mix_Chunk* chunk = loadEffect(file);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return 0;  // every channel busy: the effect is dropped
    unsigned id = _nextId++;
    // 0 means "not started" to the caller, so the counter skips it when it wraps.
    if (_nextId == 0) _nextId = 1;
    // Replaces the id of whatever ended on this channel earlier, so a stale id can no longer stop
    // the new effect.
    _channelIds[channel] = id;
    // The product is clamped, not its factors: gain 2 at volume 0.25 gives 0.5, which is 64.
    Mix_Volume(channel, mixerVolume(gain * _effectsVolume));
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side: p = -0.5 gives left 255 and right 127, while the centre
    // keeps both at 255.
    auto left = static_cast<Uint8>(255 * (p <= 0 ? 1 : 1 - p));
    auto right = static_cast<Uint8>(255 * (p >= 0 ? 1 : 1 + p));
    Mix_SetPanning(channel, left, right);
    return id;
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    for (const auto& [channel, channelId] : _channelIds) {
        if (channelId == id) {
            Mix_HaltChannel(channel);
            // The erase ends the walk, as the loop's iterator is no longer valid after it. An id
            // that is not in the table does nothing.
            _channelIds.erase(channel);
            return;
        }
    }
}

void SdlMixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    _channelIds.clear();
}

void SdlMixerAudioBackend::pauseAllEffects() {
    Mix_Pause(-1);
}
void SdlMixerAudioBackend::resumeAllEffects() {
    Mix_Resume(-1);
}
void SdlMixerAudioBackend::preloadEffect(const std::string& file) {
    loadEffect(file);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& file) {
    auto it = _effects.find(file);
    if (it == _effects.end()) {
        // Music files are unloaded by the same call.
        auto musicIt = _music.find(file);
        if (musicIt != _music.end()) {
            Mix_FreeMusic(musicIt->second);  // halts it first if it is playing
            _music.erase(musicIt);
        }
        return;
    }
    // A chunk must not be freed while a channel still plays it.
    for (int channel = 0; channel < kChannels; ++channel) {
        // Mix_GetChunk still names the last chunk of a channel that has finished, so Mix_Playing
        // is asked too.
        if (Mix_GetChunk(channel) == it->second && Mix_Playing(channel)) {
            Mix_HaltChannel(channel);
            _channelIds.erase(channel);
        }
    }
    Mix_FreeChunk(it->second);
    _effects.erase(it);
}

}  // namespace tide

#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "tide/services/AudioBackend.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace tide {

// Sound through SDL_mixer: one music stream, effects on 32 mixing channels. SDL_mixer cannot
// change an effect's pitch, so pitch is accepted and ignored; pan and gain apply per channel.
class SdlMixerAudioBackend : public AudioBackend {
  public:
    // Null (with a log line) when no audio device can be opened.
    static std::unique_ptr<SdlMixerAudioBackend> open();
    ~SdlMixerAudioBackend() override;

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadMusic(const std::string& file) override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override { _effectsVolume = volume; }

  private:
    SdlMixerAudioBackend() = default;
    _Mix_Music* loadMusic(const std::string& file);
    Mix_Chunk* loadEffect(const std::string& file);

    bool _subsystemStarted = false;
    std::unordered_map<std::string, _Mix_Music*> _music;
    std::unordered_map<std::string, Mix_Chunk*> _effects;
    std::map<int, unsigned> _channelIds;  // mixing channel -> id of the effect last started there
    unsigned _nextId = 1;
    float _effectsVolume = 1;
};

}  // namespace tide

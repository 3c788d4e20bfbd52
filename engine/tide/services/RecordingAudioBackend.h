#pragma once

#include <set>
#include <string>
#include <vector>

#include "tide/services/AudioBackend.h"

namespace tide {

// Plays nothing and remembers everything, for tests: every call in order, plus the state a
// listener would hear (the current music, whether it loops or is paused, the looping effects
// still running, what is preloaded).
class RecordingAudioBackend : public AudioBackend {
  public:
    enum class Call {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PreloadMusic,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        PreloadEffect,
        UnloadEffect
    };
    struct Event {
        Call call;
        std::string file;  // as the game named it; empty for calls without a file
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        unsigned id = 0;  // the effect id given or affected
    };

    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void preloadMusic(const std::string& file) override;
    bool isMusicPlaying() const override { return !_music.empty() && !_musicPaused; }
    void setMusicVolume(float volume) override { _musicVolume = volume; }

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void setEffectsVolume(float volume) override { _effectsVolume = volume; }

    const std::vector<Event>& events() const { return _events; }
    std::vector<Event> eventsOf(Call call) const;
    // How many times an effect file was started.
    size_t effectPlays(const std::string& file) const;
    // The music playing or paused; empty when stopped.
    const std::string& currentMusic() const { return _music; }
    bool isMusicLooping() const { return _musicLoops; }
    bool isMusicPaused() const { return _musicPaused; }
    // Looping effects started and not stopped (one-shot effects end by themselves).
    const std::set<unsigned>& loopingEffects() const { return _loopingEffects; }
    const std::set<std::string>& preloadedMusic() const { return _preloadedMusic; }
    const std::set<std::string>& preloadedEffects() const { return _preloadedEffects; }
    float musicVolume() const { return _musicVolume; }
    float effectsVolume() const { return _effectsVolume; }
    void clear();

  private:
    std::vector<Event> _events;
    std::string _music;
    bool _musicLoops = false;
    bool _musicPaused = false;
    unsigned _nextId = 1;
    std::set<unsigned> _loopingEffects;
    std::vector<std::pair<unsigned, std::string>> _effectFiles;  // id -> file of looping effects
    std::set<std::string> _preloadedMusic;
    std::set<std::string> _preloadedEffects;
    float _musicVolume = 1;
    float _effectsVolume = 1;
};

}  // namespace tide

#pragma once

#include <memory>
#include <string>

namespace tide {

class AudioBackend;
class RecordingAudioBackend;

// Background music and sound effects by file name, on the main thread. The backend is chosen at
// start: SDL_mixer for the game, the recording backend for tests, or silence (headless runs and
// no audio device). Until one is chosen, calls go to silence.
class AudioEngine {
  public:
    enum class Backend { SdlMixer, Recording, Silent };

    // Chooses the backend; SdlMixer falls back to silence (and returns false) when no audio
    // device opens. Replacing a backend stops everything it was playing.
    static bool start(Backend backend);
    static void useBackend(std::unique_ptr<AudioBackend> backend);
    static void end();
    // The recording backend when it is the one in use, else null.
    static RecordingAudioBackend* getRecordingBackend();

    // Muted: nothing reaches the backend; muting stops the music and the effects. A change is
    // announced by the custom event kMuteChanged, so what shows the sound's state can follow.
    static void setMuted(bool muted);
    static constexpr const char* kMuteChanged = "tide_audio_mute_changed";
    static bool isMuted();

    static void playBackgroundMusic(const std::string& file, bool loop = false);
    static void stopBackgroundMusic();
    static void pauseBackgroundMusic();
    static void resumeBackgroundMusic();
    static void preloadBackgroundMusic(const std::string& file);
    static bool isBackgroundMusicPlaying();
    static void setBackgroundMusicVolume(float volume);

    // An id above zero for a started effect, 0 when nothing started (muted, missing file).
    // pitch 1 is the recorded pitch, pan -1 (left) .. 1 (right), gain 0 .. 1.
    static unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                               float pan = 0.0f, float gain = 1.0f);
    static void stopEffect(unsigned id);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();
    static void preloadEffect(const std::string& file);
    static void unloadEffect(const std::string& file);
    static void setEffectsVolume(float volume);
};

}  // namespace tide

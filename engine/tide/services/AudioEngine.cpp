/*
 * Forwards music and effect calls to one replaceable backend, kept with the mute flag in a single
 * shared state object. The backend pointer is never null: silence stands in before start, after
 * end and when no device opens, so the forwarding methods need no check. While muted, calls that
 * would begin or resume sound stop here, whereas stops, pauses, preloads and volumes still pass
 * through.
 */
#include "tide/services/AudioEngine.h"

#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/services/AudioBackend.h"
#include "tide/services/RecordingAudioBackend.h"
#include "tide/services/SdlMixerAudioBackend.h"

namespace tide {

namespace {

// Accepts each call and does nothing; playEffect answers 0, just as for an effect that could not
// start.
class SilentAudioBackend : public AudioBackend {
  public:
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void preloadMusic(const std::string&) override {}
    bool isMusicPlaying() const override { return false; }
    void setMusicVolume(float) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    void setEffectsVolume(float) override {}
};

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    // Points into the object that `backend` owns, or is null when that object is of another type;
    // useBackend sets both together.
    RecordingAudioBackend* recording = nullptr;
    bool muted = false;
};

// Built on first use, so a call made before start already finds the silent backend.
State& state() {
    static State s;
    return s;
}

AudioBackend& backend() {
    return *state().backend;
}

}  // namespace

bool AudioEngine::start(Backend kind) {
    switch (kind) {
        case Backend::SdlMixer: {
            auto mixer = SdlMixerAudioBackend::open();
            if (!mixer) {
                useBackend(nullptr);
                return false;
            }
            useBackend(std::move(mixer));
            return true;
        }
        case Backend::Recording:
            useBackend(std::make_unique<RecordingAudioBackend>());
            return true;
        case Backend::Silent:
            useBackend(nullptr);
            return true;
    }
    // Reached only with a value outside the enum; the current backend then stays in place.
    return false;
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> next) {
    State& s = state();
    // The old backend is stopped while it still exists, since the assignment below destroys it.
    // The mute flag carries over to the new backend; volumes are not passed on.
    s.backend->stopAllEffects();
    s.backend->stopMusic();
    // Must come before the move, which leaves `next` empty. A null `next` gives a null recording
    // pointer.
    s.recording = dynamic_cast<RecordingAudioBackend*>(next.get());
    s.backend = next ? std::move(next) : std::make_unique<SilentAudioBackend>();
}

void AudioEngine::end() {
    useBackend(nullptr);
}

RecordingAudioBackend* AudioEngine::getRecordingBackend() {
    return state().recording;
}

void AudioEngine::setMuted(bool muted) {
    if (muted == state().muted) return;
    if (muted) {
        backend().stopAllEffects();
        backend().stopMusic();
    }
    // The flag changes before the event goes out, so a listener that asks isMuted gets the new
    // value. Unmuting restarts nothing that muting stopped.
    state().muted = muted;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kMuteChanged);
}

bool AudioEngine::isMuted() {
    return state().muted;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!state().muted) backend().playMusic(file, loop);
}
void AudioEngine::stopBackgroundMusic() {
    backend().stopMusic();
}
void AudioEngine::pauseBackgroundMusic() {
    backend().pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    if (!state().muted) backend().resumeMusic();
}
void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    backend().preloadMusic(file);
}
bool AudioEngine::isBackgroundMusicPlaying() {
    return backend().isMusicPlaying();
}
void AudioEngine::setBackgroundMusicVolume(float volume) {
    backend().setMusicVolume(volume);
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    if (state().muted) return 0;
    return backend().playEffect(file, loop, pitch, pan, gain);
}
void AudioEngine::stopEffect(unsigned id) {
    // 0 is what playEffect returns when nothing started, so callers may pass its result back
    // unchecked.
    if (id != 0) backend().stopEffect(id);
}
void AudioEngine::stopAllEffects() {
    backend().stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    backend().pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    if (!state().muted) backend().resumeAllEffects();
}
void AudioEngine::preloadEffect(const std::string& file) {
    backend().preloadEffect(file);
}
void AudioEngine::unloadEffect(const std::string& file) {
    backend().unloadEffect(file);
}
void AudioEngine::setEffectsVolume(float volume) {
    backend().setEffectsVolume(volume);
}

}  // namespace tide

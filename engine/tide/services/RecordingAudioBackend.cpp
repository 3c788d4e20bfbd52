/*
 * Playback calls append an event to _events and then update whichever fields describe what would
 * be heard, so a test can check either the call history or the resulting state. Music state is one
 * file name plus two flags, with an empty name meaning stopped. Looping effects are tracked by the
 * ids that playEffect hands out, while one-shot effects leave only their event.
 */
#include "tide/services/RecordingAudioBackend.h"

#include <algorithm>

namespace tide {

void RecordingAudioBackend::playMusic(const std::string& file, bool loop) {
    _events.push_back({Call::PlayMusic, file, loop});
    _music = file;
    _musicLoops = loop;
    _musicPaused = false;
}

void RecordingAudioBackend::stopMusic() {
    _events.push_back({Call::StopMusic, ""});
    _music.clear();
    _musicLoops = false;
    _musicPaused = false;
}

void RecordingAudioBackend::pauseMusic() {
    _events.push_back({Call::PauseMusic, ""});
    // With no current music the call is still recorded but the flag stays false, so nothing can be
    // paused while stopped.
    if (!_music.empty()) _musicPaused = true;
}

void RecordingAudioBackend::resumeMusic() {
    _events.push_back({Call::ResumeMusic, ""});
    _musicPaused = false;
}

void RecordingAudioBackend::preloadMusic(const std::string& file) {
    _events.push_back({Call::PreloadMusic, file});
    _preloadedMusic.insert(file);
}

unsigned RecordingAudioBackend::playEffect(const std::string& file, bool loop, float pitch,
                                           float pan, float gain) {
    unsigned id = _nextId++;
    _events.push_back({Call::PlayEffect, file, loop, pitch, pan, gain, id});
    if (loop) {
        _loopingEffects.insert(id);
        // The file is kept with the id so that unloadEffect can find looping instances by name.
        // Entries outlive a stop; erasing such an id again does nothing.
        _effectFiles.emplace_back(id, file);
    }
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    Event e{Call::StopEffect, ""};
    e.id = id;
    _events.push_back(e);
    _loopingEffects.erase(id);
}

void RecordingAudioBackend::stopAllEffects() {
    _events.push_back({Call::StopAllEffects, ""});
    _loopingEffects.clear();
}

void RecordingAudioBackend::pauseAllEffects() {
    _events.push_back({Call::PauseAllEffects, ""});
}

void RecordingAudioBackend::resumeAllEffects() {
    _events.push_back({Call::ResumeAllEffects, ""});
}

void RecordingAudioBackend::preloadEffect(const std::string& file) {
    _events.push_back({Call::PreloadEffect, file});
    _preloadedEffects.insert(file);
}

void RecordingAudioBackend::unloadEffect(const std::string& file) {
    _events.push_back({Call::UnloadEffect, file});
    _preloadedEffects.erase(file);
    // Unloading a sound stops its looping instances, as a real mixer must.
    for (const auto& [id, name] : _effectFiles) {
        if (name == file) _loopingEffects.erase(id);
    }
}

std::vector<RecordingAudioBackend::Event> RecordingAudioBackend::eventsOf(Call call) const {
    std::vector<Event> out;
    std::copy_if(_events.begin(), _events.end(), std::back_inserter(out),
                 [call](const Event& e) { return e.call == call; });
    return out;
}

size_t RecordingAudioBackend::effectPlays(const std::string& file) const {
    return static_cast<size_t>(std::count_if(_events.begin(), _events.end(), [&](const Event& e) {
        return e.call == Call::PlayEffect && e.file == file;
    }));
}

// Returns everything to its initial state, volumes and preloads included, except the id counter:
// after ids 1 and 2, the next effect still gets 3.
void RecordingAudioBackend::clear() {
    unsigned nextId = _nextId;  // ids stay unique across clears
    *this = RecordingAudioBackend();
    _nextId = nextId;
}

}  // namespace tide

// Sound and music of StaticFunc: effects by name, music by number, the single-play rotation.
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "tide/services/AudioEngine.h"

// A name with a dot counts as a finished path; "common_button" becomes "music/common_button.mp3".
std::string StaticFunc::effectPath(const std::string& name) {
    if (name.find('.') != std::string::npos) return name;
    return "music/" + name + ".mp3";
}

// Not a pure lookup: 2 advances the rotation and 3 draws a random number, so call it once per
// start of a track. Unknown numbers give an empty string.
std::string StaticFunc::musicFileFor(int n) {
    switch (n) {
        case 0:
        case 1:
            return "music/hall_music_1.mp3";
        case 2: {
            static const char* rotation[] = {"music/danji_music_4.mp3", "music/danji_music_2.mp3",
                                             "music/danji_music_3.mp3", "music/danji_music_1.mp3"};
            // Steps through 1 to 4 and wraps: 0 gives 1, 4 gives 1 again.
            musicIndex = musicIndex % 4 + 1;
            // The remainder keeps the sign in C++: -3 % 4 + 1 is -2, and adding 4 gives 2, a valid
            // place.
            if (musicIndex < 1) musicIndex += 4;  // a negative index set from outside
            return rotation[musicIndex - 1];
        }
        case 3:
            return static_cast<int>(Random::uniform01() * 100) > 49 ? "music/matchtimeover_2.mp3"
                                                                    : "music/matchtimeover_1.mp3";
        case 4:
            return "music/boss_come_music.mp3";
        case 5:
            return "music/double_cal_time.mp3";
        default:
            return "";
    }
}

void StaticFunc::playMusic(int n) {
    // Remembered even while music is off, so that setMusicOn can start the track last asked for.
    musicNum = n;
    if (!canPlayMusic) return;
    const std::string file = musicFileFor(n);
    if (!file.empty()) tide::AudioEngine::playBackgroundMusic(file, true);
}

void StaticFunc::stopMusic() {
    tide::AudioEngine::stopBackgroundMusic();
}

void StaticFunc::loadSoundSwitches() {
    canPlayMusic = PlayerPrefs::getInt("sound_music", 1) != 0;
    canPlayEffects = PlayerPrefs::getInt("sound_effects", 1) != 0;
}

void StaticFunc::setMusicOn(bool on) {
    // Must be set before playMusic, which returns early while the switch is off. Turning music on
    // with number 2 moves to the next track of the rotation.
    canPlayMusic = on;
    PlayerPrefs::setInt("sound_music", on ? 1 : 0);
    if (on)
        playMusic(musicNum);
    else
        stopMusic();
}

void StaticFunc::setEffectsOn(bool on) {
    canPlayEffects = on;
    PlayerPrefs::setInt("sound_effects", on ? 1 : 0);
    if (!on) tide::AudioEngine::stopAllEffects();
}

// Muting hides the switch as off without changing the stored choice.
bool StaticFunc::musicShownOn() {
    return canPlayMusic && !tide::AudioEngine::isMuted();
}

bool StaticFunc::effectsShownOn() {
    return canPlayEffects && !tide::AudioEngine::isMuted();
}

// The unnamed second argument has no effect; 0 means that nothing was started.
unsigned StaticFunc::playSound(const std::string& name, bool) {
    const std::string file = effectPath(name);
    if (!canPlayEffects) return 0;
    return tide::AudioEngine::playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void StaticFunc::buttonSound() {
    playSound("common_button");
}

/*
 * Checks which music and effect files StaticFunc asks for by reading the calls that a recording
 * audio backend has kept. A music number picks the track; number 2 also depends on the static
 * musicIndex, which moves on with the calls. Because the index and the two switches are static, a
 * test that relies on one sets it first, and it clears the recording when only later calls should
 * count.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/Random.h"
#include "data/StaticFunc.h"
#include "support/GameFixture.h"
#include "tide/services/RecordingAudioBackend.h"

using Call = tide::RecordingAudioBackend::Call;

namespace {

class SoundTest : public GameTest {
  protected:
    std::vector<std::string> effectsPlayed() {
        std::vector<std::string> files;
        for (const auto& e : audio()->eventsOf(Call::PlayEffect)) files.push_back(e.file);
        return files;
    }
};

TEST_F(SoundTest, SinglePlayRotation) {
    StaticFunc::musicIndex = 2;  // as the play scene sets it when it opens
    // The order is 3, 1, 4, 2, and the fifth call comes back to 3, which shows that the index
    // wraps round.
    const char* expected[] = {"music/danji_music_3.mp3", "music/danji_music_1.mp3",
                              "music/danji_music_4.mp3", "music/danji_music_2.mp3",
                              "music/danji_music_3.mp3"};
    for (const char* file : expected) {
        StaticFunc::playMusic(2);
        EXPECT_EQ(audio()->currentMusic(), file);
        EXPECT_TRUE(audio()->isMusicLooping());
    }
    // A boss caught in single play sets the index to 1, so the next track is the second.
    StaticFunc::musicIndex = 1;
    StaticFunc::playMusic(2);
    EXPECT_EQ(audio()->currentMusic(), "music/danji_music_2.mp3");
}

TEST_F(SoundTest, MusicNumbers) {
    struct Case {
        int n;
        const char* file;
    };
    const Case cases[] = {{0, "music/hall_music_1.mp3"},
                          {1, "music/hall_music_1.mp3"},
                          {4, "music/boss_come_music.mp3"},
                          {5, "music/double_cal_time.mp3"}};
    for (const Case& c : cases) {
        StaticFunc::playMusic(c.n);
        EXPECT_EQ(audio()->currentMusic(), c.file) << c.n;
        EXPECT_EQ(StaticFunc::musicNum, c.n);
    }
    // Drops the music recorded in the loop, so the empty list below speaks for number 6 alone: it
    // plays nothing but is still remembered in musicNum.
    audio()->clear();
    StaticFunc::playMusic(6);
    EXPECT_TRUE(audio()->eventsOf(Call::PlayMusic).empty());
    EXPECT_EQ(StaticFunc::musicNum, 6);

    // The last phase of a match picks one of its two tracks at random.
    std::set<std::string> lastPhase;
    // With an even pick, 40 tries would miss one of the two tracks about twice in 2^40 runs, and
    // the fixed seeds make the outcome the same each time.
    for (long seed = 1; seed <= 40; ++seed) {
        Random::seed(seed);
        StaticFunc::playMusic(3);
        lastPhase.insert(audio()->currentMusic());
    }
    EXPECT_EQ(lastPhase,
              (std::set<std::string>{"music/matchtimeover_1.mp3", "music/matchtimeover_2.mp3"}));
}

TEST_F(SoundTest, EffectsByShortNameOrPath) {
    unsigned id = StaticFunc::playSound("ice");
    EXPECT_NE(id, 0u);
    // A short name is completed to music/ice.mp3, while a path is passed on as it stands. The true
    // given here does not make the effect loop, as the checks below confirm.
    StaticFunc::playSound("sfx/pop.wav", true);
    StaticFunc::buttonSound();
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"music/ice.mp3", "sfx/pop.wav",
                                                         "music/common_button.mp3"}));
    for (const auto& e : audio()->eventsOf(Call::PlayEffect)) {
        EXPECT_FALSE(e.loop);
        EXPECT_EQ(e.pitch, 1.0f);
        EXPECT_EQ(e.pan, 0.0f);
        EXPECT_EQ(e.gain, 1.0f);
    }
}

TEST_F(SoundTest, SwitchesOffSilenceButRememberTheMusicAsked) {
    StaticFunc::canPlayMusic = false;
    EXPECT_NE(StaticFunc::playSound("ice"), 0u) << "the effects have a switch of their own";
    // Forgets the effect that was just played, so the empty lists below cover only the calls made
    // with both switches off.
    audio()->clear();
    StaticFunc::canPlayEffects = false;
    EXPECT_EQ(StaticFunc::playSound("ice"), 0u);
    StaticFunc::playMusic(4);
    // The number is kept even though no music call reached the backend.
    EXPECT_EQ(StaticFunc::musicNum, 4);
    EXPECT_TRUE(audio()->eventsOf(Call::PlayEffect).empty());
    EXPECT_TRUE(audio()->eventsOf(Call::PlayMusic).empty());
    StaticFunc::canPlayEffects = true;
}

}  // namespace

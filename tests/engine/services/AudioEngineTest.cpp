/*
 * Drives the static AudioEngine through its backends: a recording one that keeps the calls for
 * inspection, SDL's mixer playing WAV files written on the spot, and the mixer when no sound
 * device can be opened. Backend, mute state, log sink and environment belong to the whole process,
 * so each test starts the backend it needs and what it changed is put back afterwards. Sound names
 * are relative and are found through FileUtils' search paths.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/RecordingAudioBackend.h"

using deepshot::test::TempDataDir;
using namespace tide;
using Call = RecordingAudioBackend::Call;

namespace {

// A short mono 16-bit tone.
void writeWav(const std::string& path, float seconds) {
    const uint32_t rate = 22050;
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<uint8_t> out;
    // WAV numbers are stored low byte first; shifting writes them so on any host. The rate 22050
    // is 0x5622 and comes out as 22 56 00 00.
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The size of everything after this field: 4 bytes for "WAVE", 24 for the format chunk with
    // its header, 8 for the data chunk's header, then the samples. For 0.3 s that is 6615 samples,
    // 13230 bytes of data.
    put32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    // A 16-byte format block follows: PCM, one channel, samples per second, bytes per second,
    // bytes per sample and bits per sample. The byte counts must match 16-bit mono, or a reader
    // would misjudge the length.
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i) {
        // Goes through int16_t first, because converting a negative floating-point value straight
        // to an unsigned type is undefined.
        put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
    }
    ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(out, path));
}

class AudioEngineTest : public ::testing::Test {
  protected:
    // Runs even when an ASSERT has ended the test early, so a muted engine or a sink that captures
    // a test's locals does not reach the next test.
    void TearDown() override {
        AudioEngine::setMuted(false);
        AudioEngine::end();
        setLogSink(nullptr);
    }
};

}  // namespace

TEST_F(AudioEngineTest, RecordingBackendSeesWhatPlayedLoopedStoppedAndPreloaded) {
    ASSERT_TRUE(AudioEngine::start(AudioEngine::Backend::Recording));
    RecordingAudioBackend* rec = AudioEngine::getRecordingBackend();
    ASSERT_NE(rec, nullptr);

    AudioEngine::preloadBackgroundMusic("music/hall_music_1.mp3");
    AudioEngine::preloadEffect("music/common_button.mp3");
    AudioEngine::playBackgroundMusic("music/hall_music_1.mp3", true);
    EXPECT_EQ(rec->currentMusic(), "music/hall_music_1.mp3");
    EXPECT_TRUE(rec->isMusicLooping());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    EXPECT_TRUE(rec->isMusicPaused());
    AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());

    unsigned button = AudioEngine::playEffect("music/common_button.mp3");
    unsigned laser = AudioEngine::playEffect("music/shootok3.mp3", true, 1.5f, -0.5f, 0.25f);
    unsigned coin = AudioEngine::playEffect("music/coin1.mp3", true);
    EXPECT_GT(button, 0u);
    EXPECT_EQ((std::set<unsigned>{button, laser, coin}).size(), 3u);
    EXPECT_EQ(rec->loopingEffects(), (std::set<unsigned>{laser, coin}));
    // Events come back in call order, so index 1 is the laser, the one played with its own pitch,
    // pan and gain.
    auto plays = rec->eventsOf(Call::PlayEffect);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.5f);
    EXPECT_FLOAT_EQ(plays[1].pan, -0.5f);
    EXPECT_FLOAT_EQ(plays[1].gain, 0.25f);
    EXPECT_FALSE(plays[0].loop);

    AudioEngine::stopEffect(laser);
    AudioEngine::stopEffect(0);  // "no effect" is not passed on
    EXPECT_EQ(rec->eventsOf(Call::StopEffect).size(), 1u);
    AudioEngine::unloadEffect("music/coin1.mp3");  // stops its looping instance too
    EXPECT_TRUE(rec->loopingEffects().empty());
    AudioEngine::unloadEffect("music/common_button.mp3");
    EXPECT_TRUE(rec->preloadedEffects().empty());
    EXPECT_EQ(rec->preloadedMusic(), (std::set<std::string>{"music/hall_music_1.mp3"}));

    AudioEngine::stopBackgroundMusic();
    EXPECT_EQ(rec->currentMusic(), "");
    EXPECT_EQ(rec->effectPlays("music/common_button.mp3"), 1u);

    // Muted: music stops and nothing new starts.
    AudioEngine::playBackgroundMusic("music/danji_music_1.mp3", true);
    AudioEngine::setMuted(true);
    EXPECT_EQ(rec->currentMusic(), "");
    // Zero is the id for "no effect", which stopEffect ignores, so a caller can keep and stop it
    // without asking whether sound was muted.
    EXPECT_EQ(AudioEngine::playEffect("music/boom.mp3"), 0u);
    AudioEngine::playBackgroundMusic("music/danji_music_2.mp3", true);
    EXPECT_EQ(rec->currentMusic(), "");
    EXPECT_EQ(rec->effectPlays("music/boom.mp3"), 0u);

    AudioEngine::start(AudioEngine::Backend::Silent);
    EXPECT_EQ(AudioEngine::getRecordingBackend(), nullptr);
}

TEST_F(AudioEngineTest, SdlMixerPlaysFilesFromTheSearchPaths) {
    // The last argument 0 keeps a driver already chosen in the environment; the dummy one is just
    // the default for machines without sound.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDataDir tmp;
    auto* fu = FileUtils::getInstance();
    // FileUtils is shared by the whole process, so its paths are put back at the end of the test.
    auto savedPaths = fu->getSearchPaths();
    fu->setSearchPaths({tmp.path()});
    ASSERT_TRUE(fu->createDirectory(tmp.file("music")));
    writeWav(tmp.file("music/boom.wav"), 0.3f);
    writeWav(tmp.file("music/loop.wav"), 0.3f);
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });

    ASSERT_TRUE(AudioEngine::start(AudioEngine::Backend::SdlMixer));
    EXPECT_EQ(AudioEngine::getRecordingBackend(), nullptr);
    AudioEngine::preloadEffect("music/boom.wav");
    unsigned a = AudioEngine::playEffect("music/boom.wav", true, 1.0f, 0.8f, 0.5f);
    unsigned b = AudioEngine::playEffect("music/boom.wav");
    EXPECT_GT(a, 0u);
    EXPECT_GT(b, a);
    AudioEngine::stopEffect(a);
    AudioEngine::unloadEffect("music/boom.wav");  // while b may still play: must not crash
    EXPECT_EQ(AudioEngine::playEffect("music/none.wav"), 0u);

    AudioEngine::playBackgroundMusic("music/loop.wav", true);
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::pauseBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::resumeBackgroundMusic();
    EXPECT_TRUE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::stopBackgroundMusic();
    EXPECT_FALSE(AudioEngine::isBackgroundMusicPlaying());
    AudioEngine::end();

    fu->setSearchPaths(savedPaths);
    bool reportedMissing = false;
    for (const auto& l : lines) reportedMissing |= l == "sound not found: music/none.wav";
    EXPECT_TRUE(reportedMissing);
}

TEST_F(AudioEngineTest, NoSoundDeviceMeansSilenceWithOneLogLineAndNothingFromTheSoundSystem) {
    // ALSA with a configuration it cannot read: it fails to open and, left alone, says so on
    // standard error in its own words.
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("ALSA_CONFIG_PATH", "/nonexistent/alsa.conf", 1);
    std::vector<std::string> logged;
    setLogSink([&](const std::string& line) { logged.push_back(line); });
    fflush(stderr);
    // Redirected at the descriptor, since a C library writes to standard error without passing
    // through the engine's log. The flushes before each switch keep buffered text on its own side.
    const int saved = dup(2);
    FILE* captured = tmpfile();
    ASSERT_NE(captured, nullptr);
    dup2(fileno(captured), 2);
    const bool started = AudioEngine::start(AudioEngine::Backend::SdlMixer);
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    setLogSink(nullptr);
    // Put back before the checks below, so that a failed one cannot leave later tests with an
    // unreadable sound configuration.
    unsetenv("ALSA_CONFIG_PATH");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // dup2 made descriptor 2 share this file's offset, so the position now equals the number of
    // bytes printed during the start.
    std::string printed(static_cast<size_t>(ftell(captured)), '\0');
    rewind(captured);
    printed.resize(fread(printed.data(), 1, printed.size(), captured));
    fclose(captured);

    EXPECT_FALSE(started);
    EXPECT_EQ(printed, "");
    ASSERT_EQ(logged.size(), 1u);
    // rfind from position 0 is a prefix test. The reason in the brackets comes from the sound
    // system and may vary, so just the text around it is checked.
    EXPECT_EQ(logged[0].rfind("audio: no sound device (", 0), 0u) << logged[0];
    EXPECT_NE(logged[0].find("); playing silently"), std::string::npos) << logged[0];
    AudioEngine::start(AudioEngine::Backend::Silent);
}

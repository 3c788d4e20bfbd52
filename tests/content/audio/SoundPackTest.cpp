// Every sound and music row of the manifest against the generated pack: a well-formed MP3 from
// the first byte to the last, decodable by SDL_mixer as the game plays it, audible, of the right
// length, and for music a loop that neither starts nor ends in a gap.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Mp3Frames.h"
#include "content/SourceManifest.h"

namespace {

using content::AssetType;
using content::ManifestEntry;

const std::string kAssetsDir = std::string(DEEPSHOT_ASSETS_DIR) + "/";

using contenttest::manifest;

std::vector<const ManifestEntry*> audioRows() {
    std::vector<const ManifestEntry*> rows = manifest().ofType(AssetType::Sound);
    for (const ManifestEntry* e : manifest().ofType(AssetType::Music)) rows.push_back(e);
    return rows;
}

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// How long a row may play: effects under a second, music loops 20 to 40 seconds.
void bounds(const ManifestEntry& e, double& low, double& high) {
    if (e.type == AssetType::Music) {
        low = 20.0;
        high = 40.0;
    } else {
        low = 0.03;
        high = 1.0;
    }
}

class SoundPack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        int channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate_, &format, &channels);
        channels_ = channels;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
    void SetUp() override {
        ASSERT_TRUE(manifest().errors().empty()) << manifest().errors().front();
    }

    // The whole file decoded to 16-bit samples of the mixer's format, channels interleaved.
    static std::vector<int16_t> decode(const std::string& path) {
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) return pcm;
        pcm.assign(reinterpret_cast<const int16_t*>(chunk->abuf),
                   reinterpret_cast<const int16_t*>(chunk->abuf) + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return pcm;
    }
    static double secondsOf(const std::vector<int16_t>& pcm) {
        return static_cast<double>(pcm.size()) / channels_ / rate_;
    }
    static double rms(const std::vector<int16_t>& pcm, size_t from, size_t count) {
        double sum = 0;
        for (size_t i = from; i < from + count && i < pcm.size(); ++i)
            sum += double(pcm[i]) * pcm[i];
        return std::sqrt(sum / std::max<size_t>(1, count)) / 32768.0;
    }

    static int rate_;
    static int channels_;
};

int SoundPack::rate_ = 0;
int SoundPack::channels_ = 1;

TEST_F(SoundPack, TheManifestNamesEverySoundTheGamePlays) {
    // Names built at run time by the game: each value of the formats must be in the pack.
    std::vector<std::string> names = {"common_button",
                                      "common_move_end",
                                      "common_shop_suc",
                                      "hall_haiou",
                                      "hall_paopao",
                                      "lvup",
                                      "doubletime",
                                      "coin_huode",
                                      "match_tishi",
                                      "boss_come_tishi",
                                      "changecannon",
                                      "coin1",
                                      "boom",
                                      "boom1",
                                      "shootok3",
                                      "shootok11",
                                      "shootok21",
                                      "shootok22",
                                      "shootok23",
                                      "shootpia",
                                      "threekill_1",
                                      "threekill_2",
                                      "wfcoin3",
                                      "wfcoin4",
                                      "yuchao",
                                      "ice",
                                      "matchoverwf0",
                                      "matchoverwf1",
                                      "matchoverwf2",
                                      "matchoverwf4"};
    for (int n = 1; n <= 12; ++n) names.push_back("hall_room_" + std::to_string(n));
    for (int n = 0; n <= 9; ++n) names.push_back("die_big_" + std::to_string(n));
    for (int n = 1; n <= 4; ++n) {
        names.push_back("die_little_" + std::to_string(n));
        names.push_back("die_boss_" + std::to_string(n));
    }
    for (const std::string& n : names)
        EXPECT_NE(manifest().find(AssetType::Sound, "music/" + n + ".mp3"), nullptr) << n;
    for (const char* track : {"hall_music_1", "hall_music_2", "danji_music_1", "danji_music_2",
                              "danji_music_3", "danji_music_4", "boss_come_music",
                              "matchtimeover_1", "matchtimeover_2", "double_cal_time"})
        EXPECT_NE(manifest().find(AssetType::Music, std::string("music/") + track + ".mp3"),
                  nullptr)
            << track;
}

TEST_F(SoundPack, EveryRowIsAWholeMonoMp3WithItsGaplessTag) {
    for (const ManifestEntry* e : audioRows()) {
        SCOPED_TRACE(e->name + " (" + e->source + ")");
        std::vector<uint8_t> bytes = readBytes(kAssetsDir + e->name);
        ASSERT_FALSE(bytes.empty()) << "missing from the pack";
        audiotest::Mp3Info info = audiotest::readMp3Frames(bytes);
        ASSERT_TRUE(info.valid) << info.error;
        EXPECT_TRUE(info.infoTag);
        EXPECT_EQ(info.sampleRate, 22050);
        EXPECT_EQ(info.channels, 1);
        EXPECT_LE(info.kbps, 64);
        double low = 0, high = 0;
        bounds(*e, low, high);
        // The frames hold the encoder's delay and padding too, so they may run a little longer
        // than the sound, never shorter.
        EXPECT_GE(info.seconds(), low);
        EXPECT_LT(info.seconds(), high + (e->type == AssetType::Music ? 0.2 : 0.0));
    }
}

TEST_F(SoundPack, EveryRowDecodesThroughTheMixerAudibleAndWithinItsLength) {
    for (const ManifestEntry* e : audioRows()) {
        SCOPED_TRACE(e->name + " (" + e->source + ")");
        const std::string path = kAssetsDir + e->name;
        double low = 0, high = 0;
        bounds(*e, low, high);
        if (e->type == AssetType::Music) {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            ASSERT_NE(music, nullptr) << Mix_GetError();
            const double duration = Mix_MusicDuration(music);
            EXPECT_GE(duration, low);
            EXPECT_LE(duration, high);
            Mix_FreeMusic(music);
        }
        std::vector<int16_t> pcm = decode(path);
        ASSERT_FALSE(pcm.empty()) << Mix_GetError();
        const double seconds = secondsOf(pcm);
        EXPECT_GE(seconds, low);
        EXPECT_LT(seconds, high);
        int16_t peak = 0;
        for (int16_t s : pcm)
            peak = std::max<int16_t>(
                peak, static_cast<int16_t>(std::abs(s) > 32767 ? 32767 : std::abs(s)));
        EXPECT_GT(peak, 32768 / 4) << "too quiet";
    }
}

TEST_F(SoundPack, MusicLoopsDecodeToExactlyTheirBarsWithNothingAddedAtEitherEnd) {
    // The encoder adds a delay in front and padding behind; unless the decoder drops both, the
    // loop restarts after a gap. Decoded, a loop must last its bars to the sample.
    for (const ManifestEntry* e : manifest().ofType(AssetType::Music)) {
        SCOPED_TRACE(e->name + " (" + e->source + ")");
        const double bpm = e->realParam("bpm", 0);
        const int bars = e->intParam("bars", 0);
        ASSERT_GT(bpm, 0) << "a music row gives its bpm=";
        ASSERT_GT(bars, 0) << "a music row gives its bars=";
        std::vector<int16_t> pcm = decode(kAssetsDir + e->name);
        ASSERT_FALSE(pcm.empty()) << Mix_GetError();
        const double expected = bars * 4 * 60.0 / bpm * rate_ * channels_;
        EXPECT_NEAR(static_cast<double>(pcm.size()), expected, 2.0 * channels_);
        // Nor may either end be silent: the loop's notes run across its seam.
        const size_t window = static_cast<size_t>(0.02 * rate_) * channels_;
        EXPECT_GT(rms(pcm, 0, window), 0.003);
        EXPECT_GT(rms(pcm, pcm.size() - window, window), 0.003);
    }
}

}  // namespace

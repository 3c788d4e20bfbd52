// Sounds, music and particle files come out byte for byte the same on every run: a fresh run of
// their generators matches what the build wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "content/SourceManifest.h"
#include "support/TempDataDir.h"

namespace {

using content::AssetType;

// A file that can't be opened reads as an empty string, so callers must rule out empty content
// before they compare.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(AudioDeterminism, AFreshRunWritesTheSameSoundsMusicAndParticles) {
    const content::Manifest& m = contenttest::manifest();
    ASSERT_TRUE(m.errors().empty()) << m.errors().front();
    deepshot::test::TempDataDir temp;
    const std::string out = temp.path() + "pack";
    // The sounds group has to write the music files too, since the loop below compares both. The
    // quotes keep paths with spaces whole.
    const std::string command = std::string("'") + DEEPSHOT_BINARY_DIR +
                                "/deepshot-assetgen' --only sounds --only particles --out '" + out +
                                "'";
    const int status = std::system(command.c_str());
    // system returns a wait status, so the exit code counts only after a normal exit has been
    // confirmed.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    size_t compared = 0;
    for (AssetType type : {AssetType::Sound, AssetType::Music, AssetType::Particle}) {
        for (const content::ManifestEntry* e : m.ofType(type)) {
            const std::string fresh = readAll(out + "/" + e->name);
            // Keeps a file missing on both sides from passing as equal.
            ASSERT_FALSE(fresh.empty()) << e->name;
            EXPECT_TRUE(fresh == readAll(std::string(DEEPSHOT_ASSETS_DIR) + "/" + e->name))
                << e->name << " differs";
            ++compared;
        }
    }
    // A manifest without matching entries would otherwise pass with nothing compared.
    EXPECT_GT(compared, 0u);
}

}  // namespace

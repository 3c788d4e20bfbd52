// The pack is generated with the same bytes on every run: a fresh run of the generator into a
// temporary folder matches the pack the build made, file for file.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "PackFixture.h"
#include "support/TempDataDir.h"

using content::AssetType;
using content::ManifestEntry;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

TEST(PackDeterminism, AFreshRunWritesTheSameBytesAsTheBuild) {
    const auto& m = packtest::manifest();
    ASSERT_TRUE(m.errors().empty());
    deepshot::test::TempDataDir temp;
    const std::string out = temp.path() + "pack";
    const std::string command = std::string("'") + DEEPSHOT_BINARY_DIR +
                                "/deepshot-assetgen' --only pictures --out '" + out + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    size_t compared = 0;
    for (const ManifestEntry& e : m.entries()) {
        std::vector<std::string> files;
        if (e.type == AssetType::File || e.type == AssetType::Font) files = {e.name};
        if (e.type == AssetType::Sheet) files = {e.name, e.holder};
        for (const std::string& f : files) {
            std::string fresh = readAll(out + "/" + f);
            ASSERT_FALSE(fresh.empty()) << f;
            EXPECT_TRUE(fresh == readAll(packtest::kAssetsDir + "/" + f)) << f << " differs";
            ++compared;
        }
    }
    EXPECT_GT(compared, 20u);
}

// The message generator writes the same bytes on every run, and what the build put into the
// asset pack is exactly what it writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "GeneratedTables.h"
#include "support/TempDataDir.h"

namespace deepshot::test {
namespace {

const char* const kOutputs[] = {
    "gameinfo.plist",
    "scenefish/scenefish1info.plist",
    "scenefish/scenefish2info.plist",
    "scenefish/scenefish3info.plist",
    "scenefish/scenefish4info.plist",
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool runGenerator(const std::string& outDir) {
    const std::string command = std::string("'") + DEEPSHOT_BINARY_DIR +
                                "/tools/datagen/deepshot-datagen' --only messages --out '" +
                                outDir + "' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

TEST(MessageGenerator, WritesTheSameBytesEveryRun) {
    TempDataDir first, second;
    ASSERT_TRUE(runGenerator(first.path()));
    ASSERT_TRUE(runGenerator(second.path()));
    for (const char* name : kOutputs) {
        const std::string bytes = readFile(first.file(name));
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, readFile(second.file(name))) << name;
        EXPECT_EQ(bytes, readFile(generatedAsset(name))) << name << " in the pack is stale";
        // Well-formed XML for any reader: one declaration, at the very start.
        EXPECT_EQ(bytes.rfind("<?xml", 0), 0u) << name;
        EXPECT_EQ(bytes.find("<?xml", 1), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace deepshot::test

/*
 * Replays stored inputs through the registered fuzz entries as one ordinary test. For each target,
 * the files in its corpus directory and then those in its regressions directory are listed, read
 * whole and passed to the entry. Entries return nothing, so a bad input shows itself by a crash or
 * a sanitizer report, and the two traces name the target and file for failures gtest reports.
 */
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "tide/base/Log.h"

namespace {

std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> files;
    if (DIR* dir = opendir(directory.c_str())) {
        while (dirent* e = readdir(dir)) {
            // Leaves out "." and ".." along with hidden files.
            if (e->d_name[0] != '.') files.push_back(directory + "/" + e->d_name);
        }
        closedir(dir);
    }
    return files;
}

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every seed of every fuzz target, and every input a fuzzer once crashed on, must run through
// its parser cleanly (the suite runs under AddressSanitizer and UndefinedBehaviorSanitizer).
TEST(FuzzReplayTest, EverySeedAndEveryOnceCrashingInputParsesCleanly) {
    ASSERT_FALSE(fuzzTargets().empty());
    const std::string root = std::string(DEEPSHOT_SOURCE_DIR) + "/tests/fuzz/";
    for (const auto& [name, entry] : fuzzTargets()) {
        SCOPED_TRACE(name);
        std::vector<std::string> inputs = filesIn(root + "corpus/" + name);
        // A directory that cannot be opened lists as empty, so a missing corpus fails here, while
        // missing regressions are accepted.
        EXPECT_FALSE(inputs.empty()) << "the target has no seeds";
        for (const std::string& file : filesIn(root + "regressions/" + name))
            inputs.push_back(file);
        for (const std::string& input : inputs) {
            SCOPED_TRACE(input);
            const std::string bytes = bytesOf(input);
            entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
    }
    tide::setLogSink(nullptr);
}

}  // namespace

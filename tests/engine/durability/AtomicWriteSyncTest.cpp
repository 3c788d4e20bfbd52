// The order of the system calls that make a file replacement durable, watched through the
// linker: this binary is linked with --wrap=fsync and --wrap=rename (see tests/CMakeLists.txt),
// so FileUtils' own calls come here first.
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/resources/FileUtils.h"

extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

namespace {

std::mutex callsMutex;
std::vector<std::string> calls;

std::string pathOf(int fd) {
    char target[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : "?";
}

}  // namespace

extern "C" int __wrap_fsync(int fd) {
    {
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.push_back("fsync " + pathOf(fd));
    }
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to) {
    {
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.push_back(std::string("rename ") + from + " -> " + to);
    }
    return __real_rename(from, to);
}

namespace {

class AtomicWriteSyncTest : public ::testing::Test {
  protected:
    AtomicWriteSyncTest() {
        // The temporary directory as the kernel names it (for the descriptors' paths).
        char real[PATH_MAX];
        dirPath = realpath(tmp.path().c_str(), real) ? real : tmp.path();
        clear();
    }
    static void clear() {
        std::lock_guard<std::mutex> lock(callsMutex);
        calls.clear();
    }
    // The calls about this test's directory, with the directory's name shortened to "D" and a
    // temporary's name to "T".
    std::vector<std::string> seen() const {
        std::lock_guard<std::mutex> lock(callsMutex);
        std::vector<std::string> out;
        for (std::string call : calls) {
            if (call.find(dirPath) == std::string::npos) continue;
            for (size_t at; (at = call.find(dirPath)) != std::string::npos;)
                call.replace(at, dirPath.size(), "D");
            const size_t temp = call.find(".tmp.");
            if (temp != std::string::npos) {
                const size_t end = call.find(' ', temp);
                call.replace(temp, end == std::string::npos ? end : end - temp, ".T");
            }
            out.push_back(call);
        }
        return out;
    }

    deepshot::test::TempDataDir tmp;
    std::string dirPath;
};

TEST_F(AtomicWriteSyncTest, TheTemporaryIsSyncedBeforeTheRenameAndTheDirectoryAfter) {
    ASSERT_TRUE(tide::FileUtils::getInstance()->writeStringToFile("2000", tmp.file("quzer.txt")));
    const std::vector<std::string> expected = {
        "fsync D/quzer.txt.T",
        "rename D/quzer.txt.T -> D/quzer.txt",
        "fsync D",
    };
    EXPECT_EQ(seen(), expected);
}

TEST_F(AtomicWriteSyncTest, WritesBehindAreSyncedFileFirstThenTheirDirectory) {
    auto* files = tide::FileUtils::getInstance();
    files->writeStringToFileBehind("1", tmp.file("quzopl.txt"));
    files->writeStringToFileBehind("2", tmp.file("quzopl.txt"));
    files->syncDeferredWrites();
    std::vector<std::string> got = seen();
    // The flusher may have written the first content already: one or two renames, then the
    // syncs of the file and its directory, in that order, after the last rename.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[got.size() - 3], "rename D/quzopl.txt.T -> D/quzopl.txt");
    EXPECT_EQ(got[got.size() - 2], "fsync D/quzopl.txt");
    EXPECT_EQ(got[got.size() - 1], "fsync D");
    EXPECT_EQ(files->getStringFromFile(tmp.file("quzopl.txt")), "2");
}

}  // namespace

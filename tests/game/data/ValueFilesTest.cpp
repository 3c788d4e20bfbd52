#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "data/StaticFunc.h"
#include "support/TempDataDir.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

class ValueFilesTest : public ::testing::Test {
  protected:
    deepshot::test::TempDataDir dir;
    StaticFunc* files = StaticFunc::getInstance();
};

TEST_F(ValueFilesTest, WritesAreBareDecimalText) {
    struct Case {
        int value;
        const char* bytes;
    };
    const Case cases[] = {{-250, "-250"},
                          {0, "0"},
                          {2000, "2000"},
                          {2147483647, "2147483647"},
                          {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        files->setFileData("quzer.txt", c.value);
        EXPECT_EQ(fileBytes(dir.file("quzer.txt")), c.bytes);
        EXPECT_EQ(files->getFileData("quzer.txt"), c.value);
    }
}

TEST_F(ValueFilesTest, ReadsStopAtTheFirstNonDigit) {
    struct Case {
        const char* bytes;
        int value;
    };
    const Case cases[] = {{"12ab", 12}, {"", 0},        {"abc", 0},
                          {"-7\n", -7}, {"42\n99", 42}, {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        writeBytes(dir.file("quzopl.txt"), c.bytes);
        EXPECT_EQ(files->getFileData("quzopl.txt"), c.value) << '"' << c.bytes << '"';
        EXPECT_EQ(fileBytes(dir.file("quzopl.txt")), c.bytes) << "a read never rewrites";
    }
}

TEST_F(ValueFilesTest, MissingFileIsCreatedWithItsDefault) {
    struct Case {
        const char* name;
        int value;
        const char* bytes;
    };
    const Case cases[] = {{"gamePlayerlv.txt", 1, "1"},
                          {"quzer.txt", 0, "0"},
                          {"gameMoney.txt", 1000, "1000"},
                          {"double_chi.txt", 0, "0"}};
    for (const Case& c : cases) {
        ASSERT_FALSE(exists(dir.file(c.name)));
        EXPECT_EQ(files->getFileData(c.name), c.value) << c.name;
        EXPECT_EQ(fileBytes(dir.file(c.name)), c.bytes) << c.name;
    }
}

TEST_F(ValueFilesTest, FailedWriteLeavesTheOldValueReadable) {
    files->setFileData("quzer.txt", 2000);
    // The child runs out of file space after three bytes, as on a full disk, while writing a
    // six-digit balance.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {3, 3};
        setrlimit(RLIMIT_FSIZE, &limit);
        StaticFunc::getInstance()->setFileData("quzer.txt", 123456);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(fileBytes(dir.file("quzer.txt")), "2000");
    EXPECT_EQ(files->getFileData("quzer.txt"), 2000);
}

TEST_F(ValueFilesTest, UnreadableFileKeepsItsContent) {
    // A directory where the file should be: nothing can be read, and nothing is overwritten.
    ASSERT_EQ(mkdir(dir.file("wflei.txt").c_str(), 0755), 0);
    EXPECT_EQ(files->getFileData("wflei.txt"), 0);
    struct stat st;
    ASSERT_EQ(stat(dir.file("wflei.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace

/*
 * Checks what AccessLog leaves on disk: how it escapes request text, alone and within a whole
 * written line, and which file its lines go to around a rename. Both tests use a real file in a
 * temporary directory and read it while the log is still open, so a line has to be there once
 * write returns. The stamp changes from run to run, so whole lines are compared only from the
 * first space on.
 */
#include "server/http/AccessLog.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

namespace {

using deepshot::server::AccessLog;
using deepshot::test::readFile;

// The line without its time stamp.
std::string lineAfterStamp(const std::string& log) {
    size_t space = log.find(' ');
    return space == std::string::npos ? log : log.substr(space + 1);
}

TEST(AccessLogTest, TheClientsTextCannotForgeALineOrReachATerminal) {
    // The backslash itself becomes \x5c, so a path that spells out \x41 cannot pass for an escaped
    // byte. The 9b literal is split because a hex escape swallows every hex digit after it.
    const std::pair<std::string, std::string> cases[] = {
        {"/time.php", "/time.php"},
        {"/a b", "/a\\x20b"},
        {"/a\r\n2027-01-01T00:00:00Z 1.2.3.4 GET / 200",
         "/a\\x0d\\x0a2027-01-01T00:00:00Z\\x201.2.3.4\\x20GET\\x20/\\x20200"},
        {"/\x1b[31mred", "/\\x1b[31mred"},
        {"/\x9b"
         "31m",
         "/\\x9b31m"},
        {"/\xE2\x80\xAE"
         "gpj.exe",
         "/\\xe2\\x80\\xaegpj.exe"},
        {"/\x7f\\x41", "/\\x7f\\x5cx41"},
        {"/\xE6\xB5\xB7", "/\\xe6\\xb5\\xb7"},
    };
    for (const auto& [path, written] : cases) EXPECT_EQ(AccessLog::escape(path), written);

    deepshot::test::TempDataDir dir;
    AccessLog log;
    ASSERT_TRUE(log.open(dir.file("access.log")));
    log.write("127.0.0.1", "G\xC2\x85T", "/a\nb", 404);
    EXPECT_EQ(lineAfterStamp(readFile(dir.file("access.log"))),
              "127.0.0.1 G\\xc2\\x85T /a\\x0ab 404\n");
}

TEST(AccessLogTest, AReopenAfterARenameWritesToANewFile) {
    deepshot::test::TempDataDir dir;
    const std::string path = dir.file("access.log");
    AccessLog log;
    ASSERT_TRUE(log.open(path));
    log.write("127.0.0.1", "GET", "/first", 200);
    ASSERT_EQ(std::rename(path.c_str(), (path + ".1").c_str()), 0);
    log.write("127.0.0.1", "GET", "/second", 200);
    ASSERT_TRUE(log.reopen());
    log.write("127.0.0.1", "GET", "/third", 200);
    const std::string old = readFile(path + ".1"), fresh = readFile(path);
    EXPECT_NE(old.find("/first"), std::string::npos);
    EXPECT_NE(old.find("/second"), std::string::npos) << "until the reopen, the old file";
    EXPECT_EQ(lineAfterStamp(fresh), "127.0.0.1 GET /third 200\n");
}

}  // namespace

/*
 * Runs the admin backup and restore commands against real stores and checks exit status, output
 * and what the store holds afterwards. For SQLite the commands do the work themselves: a backup is
 * taken, the store is changed, and the restore must bring the old content back. Files that are no
 * usable backup must leave the store as it was. For PostgreSQL the commands only print the command
 * line to run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/admin/AdminCommand.h"
#include "support/ChildProcess.h"
#include "support/TestStores.h"

namespace {

using namespace deepshot::server;
using deepshot::test::TestStore;

// Runs one command with empty input. Both output strings are overwritten, so they hold the text of
// the latest command only.
int admin(Store& store, std::vector<std::string> args, std::string* out, std::string* err) {
    std::istringstream in;
    std::ostringstream o, e;
    int status = runAdminCommand(args, store, in, o, e);
    *out = o.str();
    *err = e.str();
    return status;
}

TEST(AdminBackupTest, ASqliteBackupRestoresEverythingItHeld) {
    DEEPSHOT_OPEN_TEST_STORE(t, "sqlite");
    Store& s = t->store();
    ASSERT_TRUE(s.createAccount("player1", "$argon2id$hash", 7));
    ASSERT_TRUE(s.addCode({"GIFT", 500, 2, std::nullopt}));
    ASSERT_EQ(s.redeem("GIFT", "player1", 10).status, RedeemStatus::Redeemed);
    s.setSwitch("denglu_flag", 1);
    // Dropping the 7 characters of "sqlite:" leaves the path of the database file.
    const std::string copy = t->uri().substr(7) + ".backup";
    std::string out, err;
    ASSERT_EQ(admin(s, {"backup", copy}, &out, &err), 0) << err;
    EXPECT_EQ(out, "backed up to " + copy + "\n");
    EXPECT_EQ(admin(s, {"backup", copy}, &out, &err), 1) << "an existing file is kept";
    EXPECT_NE(err.find("exists"), std::string::npos) << err;

    // Later changes, then the restore: the database is as it was at the backup.
    ASSERT_TRUE(s.createAccount("player2", "$argon2id$other", 8));
    ASSERT_TRUE(s.addCode({"LATER", 1, 1, std::nullopt}));
    s.setSwitch("denglu_flag", 0);
    // Opened before the restore on purpose: a handle opened afterwards would not show that an open
    // connection picks up the restored content.
    auto other = t->reopen();  // a server still running on the file sees the restore too
    ASSERT_EQ(admin(s, {"restore", copy}, &out, &err), 0) << err;
    EXPECT_EQ(out, "restored from " + copy + "\n");
    for (Store* store : {&s, other.get()}) {
        EXPECT_EQ(store->switchValue("denglu_flag"), 1);
        ASSERT_EQ(store->accounts().size(), 1u);
        EXPECT_EQ(store->accounts()[0].userId, "player1");
        ASSERT_EQ(store->codes().size(), 1u);
        // The code was added with 2 uses and redeemed once before the backup, so 1 is left, along
        // with its redemption.
        EXPECT_EQ(store->codes()[0].usesLeft, 1);
        EXPECT_EQ(store->redemptions("GIFT").size(), 1u);
    }
}

TEST(AdminBackupTest, ARestoreRefusesWhatIsNotABackupAndChangesNothing) {
    DEEPSHOT_OPEN_TEST_STORE(t, "sqlite");
    Store& s = t->store();
    s.setSwitch("kept", 5);
    const std::string base = t->uri().substr(7);
    std::ofstream(base + ".text") << "not a database";
    {
        // The inner scope lets go of this store before its file is attached to the other one
        // below.
        auto foreign = openStore("sqlite:" + base + ".newer");
        foreign->setSwitch("x", 1);
    }
    // The file stays a well-formed database with the store's own tables; only its schema version
    // is changed, to 99. That sets it apart from the text file, which is no database at all.
    t->executeRaw("ATTACH '" + base + ".newer' AS n; UPDATE n.schema_version SET version = 99;");
    struct Case {
        std::string file;
        const char* says;
    };
    const Case cases[] = {
        {base + ".missing", "no file"},
        {base + ".text", "not a whole"},
        {base + ".newer", "not a backup"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(admin(s, {"restore", c.file}, &out, &err), 1) << c.file;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        // Checked after each file, so a failure names the restore that touched the store.
        EXPECT_EQ(s.switchValue("kept"), 5) << c.file;
    }
}

TEST(AdminBackupTest, PostgresqlNamesTheCommandsOfItsOwnTools) {
    DEEPSHOT_OPEN_TEST_STORE(t, "postgresql");
    Store& s = t->store();
    s.setSwitch("kept", 5);
    deepshot::test::TempDataDir dir;
    // The quote in the name is there to test the shell quoting of the printed command.
    const std::string file = dir.file("it's.dump");
    std::string backup, restore, err;
    // Status 2 and the reason on the error stream keep a script from taking the printed command
    // for a finished backup.
    EXPECT_EQ(admin(s, {"backup", file}, &backup, &err), 2) << "nothing was backed up here";
    EXPECT_NE(err.find("own tools"), std::string::npos) << err;
    EXPECT_EQ(backup.rfind("pg_dump --format=custom --file='", 0), 0u) << backup;
    // Inside single quotes a shell cannot escape a quote, so the text closes the quotes, adds \'
    // and opens them again: it's.dump becomes 'it'\''s.dump'.
    EXPECT_NE(backup.find("'\\''s.dump'"), std::string::npos) << "quoted for the shell: " << backup;
    EXPECT_EQ(admin(s, {"restore", file}, &restore, &err), 2);
    EXPECT_EQ(restore.rfind("pg_restore --clean", 0), 0u) << restore;
    EXPECT_EQ(access(file.c_str(), F_OK), -1) << "nothing written";
}

}  // namespace

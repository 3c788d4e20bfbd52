/*
 * Tests a key-value store kept in an SQLite file: writes wait in memory until flush() commits
 * them, reopen() loads what a directory holds, a damaged file is moved aside, and the password is
 * kept in a separate credential file. Many tests go behind the store's back, reading its raw
 * bytes, overwriting pages, locking the database or killing a child process. The fixture ties the
 * singleton to a temporary directory before each test and closes it afterwards. Tests also close
 * it before a fork or a second SQLite connection, and reopen it to see what really reached the
 * disk.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/CredentialStore.h"
#include "tide/services/UserDefault.h"

using deepshot::test::TempDataDir;
using tide::FileUtils;
using tide::UserDefault;

namespace {

// Gives bare names, not paths, in the order readdir yields them, which is unspecified, so a caller
// that relies on order must sort. A directory that cannot be opened gives an empty list.
std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // With a start position of 0, rfind can match only at the very beginning, so this is a
            // prefix test: "ab" is found in "abc" but not in "cab".
            if (n.rfind(prefix, 0) == 0) found.push_back(n);
        }
        closedir(d);
    }
    return found;
}

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override { store->reopen(tmp.path()); }
    // Runs before the fixture's members are destroyed, so the store lets go of its file while the
    // directory still exists. The sink must go too, as captureLog's lambda holds a pointer to this
    // fixture.
    void TearDown() override {
        store->close();
        tide::setLogSink(nullptr);
    }
    std::vector<std::string> captureLog() {
        tide::setLogSink([this](const std::string& l) { logLines.push_back(l); });
        return {};
    }
    // Looks through every line gathered since logLines was last cleared, so a test with several
    // rounds has to clear it between them.
    bool logMentions(const std::string& word) const {
        for (const auto& l : logLines) {
            if (l.find(word) != std::string::npos) return true;
        }
        return false;
    }

    TempDataDir tmp;
    UserDefault* store = UserDefault::getInstance();
    std::vector<std::string> logLines;
};

}  // namespace

TEST_F(UserDefaultTest, FlushedValuesSurviveAReopenWithTheirTypes) {
    EXPECT_EQ(store->getIntegerForKey("firstdenglu"), 0);
    EXPECT_EQ(store->getStringForKey("gg_title"), "");
    EXPECT_EQ(store->getIntegerForKey("bisairenshu", 7), 7);
    // The reads above, with or without a fallback, must not have created the key.
    EXPECT_FALSE(store->hasKey("firstdenglu"));

    store->setIntegerForKey("firstdenglu", 1);
    // The smallest 32-bit int, written as a sum because 2147483648 does not itself fit an int.
    store->setIntegerForKey("prevTime", -2147483647 - 1);
    // The quotes would break an SQL statement pasted together from text, and the accented letters
    // take several bytes each in UTF-8.
    store->setStringForKey("player_name", "Ngư dân 'quote'");
    store->setStringForKey("gg_content", "");
    store->setStringForKey("code", "12abc");
    store->setBoolForKey("flag", true);
    store->setIntegerForKey("gone", 5);
    store->deleteValueForKey("gone");
    EXPECT_EQ(store->getIntegerForKey("firstdenglu"), 1);  // reads see pending writes
    // Eight calls but seven pending writes: they are counted by key, and the deletion of "gone"
    // takes the place of its earlier write.
    EXPECT_EQ(store->pendingWrites(), 7u);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->pendingWrites(), 0u);

    store->reopen(tmp.path());
    EXPECT_EQ(store->getIntegerForKey("firstdenglu"), 1);
    EXPECT_EQ(store->getIntegerForKey("prevTime"), -2147483647 - 1);
    EXPECT_EQ(store->getStringForKey("player_name"), "Ngư dân 'quote'");
    EXPECT_TRUE(store->hasKey("gg_content"));
    // A stored empty string is a value, so the fallback "x" is not used.
    EXPECT_EQ(store->getStringForKey("gg_content", "x"), "");
    EXPECT_EQ(store->getIntegerForKey("code"), 12);  // text reads by its leading digits
    EXPECT_EQ(store->getStringForKey("firstdenglu"), "1");
    EXPECT_TRUE(store->getBoolForKey("flag"));
    EXPECT_FALSE(store->hasKey("gone"));
}

TEST_F(UserDefaultTest, AKilledProcessKeepsWhatItFlushedAndLosesTheRest) {
    store->close();  // an open SQLite connection must not cross fork()
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child reports only through the way it ends: status 3 if the flush failed, 4 if the
    // signal did not end it, and death by SIGKILL as the one good outcome. It uses _exit so that
    // it does not run the exit handlers it inherited from the test process.
    if (child == 0) {
        UserDefault* s = UserDefault::getInstance();
        s->reopen(tmp.path());
        s->setIntegerForKey("quzer", 2000);
        s->setStringForKey("user_id", "fisher01");
        bool flushed = s->flush();
        s->setIntegerForKey("quzer", 1);  // never flushed
        s->setIntegerForKey("bossNum", 3);
        if (!flushed) _exit(3);
        // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to save the two
        // late writes.
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WTERMSIG has a meaning only when WIFSIGNALED is true, hence the order of the two.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    store->reopen(tmp.path());
    // 2000 was flushed and the later 1 was not, so the file must still say 2000.
    EXPECT_EQ(store->getIntegerForKey("quzer"), 2000);
    EXPECT_EQ(store->getStringForKey("user_id"), "fisher01");
    EXPECT_FALSE(store->hasKey("bossNum"));
}

TEST_F(UserDefaultTest, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
    store->setStringForKey("player_name", "kept?");
    // 300 values of 50 bytes make 15000 bytes, which spreads the data over several pages at
    // SQLite's default page size and leaves plenty to ruin behind the header.
    for (int i = 0; i < 300; ++i)
        store->setStringForKey("k" + std::to_string(i), std::string(50, 'v'));
    ASSERT_TRUE(store->flush());
    store->close();

    struct Damage {
        const char* name;
        bool keepHeader;  // overwrite the pages but keep SQLite's header
    };
    // The second round damages the fresh store that the first one left, so two files have to end
    // up aside under different names.
    for (const Damage damage : {Damage{"garbage", false}, Damage{"pages", true}}) {
        SCOPED_TRACE(damage.name);
        std::string db = tmp.file(UserDefault::kFileName);
        std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(db);
        if (bytes.empty()) bytes.resize(8192);
        // SQLite's header is the first 100 bytes. With it gone the file is not recognised as a
        // database at all; with it kept the file still looks like one, and the damage shows only
        // when the pages are read.
        for (size_t i = damage.keepHeader ? 100 : 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 7 + 13);
        }
        ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(bytes, db));
        // Drops the first round's message, which would otherwise satisfy the check for "damaged"
        // in the second.
        logLines.clear();
        captureLog();

        store->reopen(tmp.path());  // must not crash or throw
        EXPECT_TRUE(logMentions("damaged")) << damage.name;
        EXPECT_FALSE(store->hasKey("player_name"));
        // The replacement must be a working store, so a value is taken through a flush and a
        // reopen.
        store->setIntegerForKey("fresh", 9);
        ASSERT_TRUE(store->flush());
        store->reopen(tmp.path());
        EXPECT_EQ(store->getIntegerForKey("fresh"), 9);
        store->close();
    }
    // The damaged files are kept beside the store for inspection.
    EXPECT_EQ(
        filesStartingWith(tmp.path(), std::string(UserDefault::kFileName) + ".damaged").size(), 2u);
}

TEST_F(UserDefaultTest, ThePasswordGoesToTheCredentialStoreNeverToThePreferences) {
    const std::string secret = "s3cret-Passw0rd";
    captureLog();
    store->setStringForKey("user_id", "fisher01");
    store->setStringForKey("user_pwd", secret);
    ASSERT_TRUE(store->flush());
    // Callers keep using the same key and need not know that the value is stored elsewhere.
    EXPECT_EQ(store->getStringForKey("user_pwd"), secret);

    std::vector<uint8_t> db =
        FileUtils::getInstance()->getDataFromFile(tmp.file(UserDefault::kFileName));
    ASSERT_FALSE(db.empty());
    // The raw bytes are searched rather than a key looked up, so the password would be found
    // wherever in the file it stood.
    EXPECT_EQ(std::string(db.begin(), db.end()).find(secret), std::string::npos);

    struct stat st {};
    ASSERT_EQ(stat(tide::CredentialStore::getInstance()->getFilePath().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    store->reopen(tmp.path());
    EXPECT_EQ(store->getStringForKey("user_pwd"), secret);
    store->setStringForKey("user_pwd", "");  // the first-run set-up clears it
    // Clearing leaves a stored empty string, so the fallback "x" is not returned.
    EXPECT_EQ(store->getStringForKey("user_pwd", "x"), "");
    for (const auto& l : logLines) EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

TEST_F(UserDefaultTest, TheStoreFollowsTheDataDirectory) {
    store->close();  // follow the writable path instead of the pinned test directory
    // Left unflushed on purpose: the last check can find 10 only if changing directory saved it to
    // the first store.
    store->setIntegerForKey("quzer", 10);
    {
        TempDataDir other;
        // Creating the second directory has moved the writable path. There is no reopen here, so
        // the store must notice the move by itself on this read.
        EXPECT_EQ(store->getIntegerForKey("quzer"), 0);  // another player's data directory
        store->setIntegerForKey("quzer", 20);
        EXPECT_EQ(store->getDatabasePath(), other.file(UserDefault::kFileName));
        // Closed while the second directory still exists, since its destructor runs at the end of
        // this block.
        store->close();
    }
    // Pending writes went to the store they were made in before it was left.
    FileUtils::getInstance()->setWritablePath(tmp.path());
    EXPECT_EQ(store->getIntegerForKey("quzer"), 10);
}

namespace {

// SQLite's file change counter (bytes 24..27 of the header, big-endian): one more per committed
// transaction of a rollback-journal database.
uint32_t changeCounter(const std::string& db) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(db);
    // A missing or cut-off file gives 0 instead of a read past the end.
    if (bytes.size() < 28) return 0;
    // Bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258. Each byte is widened to unsigned first, because a
    // plain uint8_t is promoted to signed int, where a top byte of 128 or more would not fit after
    // the shift by 24.
    return (uint32_t(bytes[24]) << 24) | (uint32_t(bytes[25]) << 16) | (uint32_t(bytes[26]) << 8) |
           uint32_t(bytes[27]);
}

}  // namespace

TEST_F(UserDefaultTest, AFlushIsOneTransactionAndWritesDeletions) {
    store->setIntegerForKey("keep", 1);
    store->setIntegerForKey("drop", 2);
    // Flushed before the counter is read, so that creating the file and its table is not counted
    // below.
    ASSERT_TRUE(store->flush());
    const std::string db = tmp.file(UserDefault::kFileName);
    const uint32_t before = changeCounter(db);
    for (int i = 0; i < 20; ++i) store->setIntegerForKey("k" + std::to_string(i), i);
    store->deleteValueForKey("drop");
    ASSERT_TRUE(store->flush());
    // Had each change been committed by itself, the counter would have gone up by 21.
    EXPECT_EQ(changeCounter(db), before + 1) << "21 changes, one commit";

    store->reopen(tmp.path());
    EXPECT_FALSE(store->hasKey("drop")) << "the deletion reached the file";
    EXPECT_EQ(store->getIntegerForKey("keep"), 1);
    EXPECT_EQ(store->getIntegerForKey("k19"), 19);
}

// A damaged file's journal, rollback or write-ahead, goes aside with it, so that it is never
// replayed into the fresh store.
TEST_F(UserDefaultTest, TheJournalOfADamagedFileIsSetAsideWithIt) {
    const std::string db = tmp.file(UserDefault::kFileName);
    for (const char* kind : {"-journal", "-wal"}) {
        SCOPED_TRACE(kind);
        store->close();
        // The prefix also matches the files set aside in the first round. If they stayed, the
        // second round would find four of them instead of two.
        for (const std::string& name :
             filesStartingWith(tmp.path(), std::string(UserDefault::kFileName)))
            ASSERT_EQ(::unlink(tmp.file(name).c_str()), 0);
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(std::string(4096, 'x'), db));
        const std::string journal(512, 'j');
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(journal, db + kind));
        store->reopen(tmp.path());
        store->setIntegerForKey("fresh", 1);
        ASSERT_TRUE(store->flush());
        std::vector<std::string> aside =
            filesStartingWith(tmp.path(), std::string(UserDefault::kFileName) + ".damaged");
        ASSERT_EQ(aside.size(), 2u);
        // A string sorts before any longer one that begins with it, so the name without the suffix
        // comes first.
        std::sort(aside.begin(), aside.end());  // the damaged file first, then its journal
        EXPECT_EQ(aside[1], aside[0] + kind);
        // Unchanged content shows that the journal was moved as it stood, not emptied or replaced.
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(tmp.file(aside[0] + kind)), journal);
        // SQLite finds these files by name alone, so one left here would be taken as belonging to
        // the fresh store.
        for (const char* side : {"-wal", "-shm", "-journal"})
            EXPECT_NE(::access((db + side).c_str(), F_OK), 0) << side << " beside the fresh store";
        store->close();
        store->reopen(tmp.path());
        EXPECT_EQ(store->getIntegerForKey("fresh"), 1);
    }
}

// The file goes bad while the game runs: the next flush sets it aside and saves everything the
// store holds into a fresh one, not only the pending writes.
TEST_F(UserDefaultTest, AStoreDamagedWhileRunningReSavesWhatItHolds) {
    store->setIntegerForKey("quzer_like", 2149);
    store->setStringForKey("player_name", "Kept");
    ASSERT_TRUE(store->flush());
    const std::string db = tmp.file(UserDefault::kFileName);
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(db);
    ASSERT_FALSE(bytes.empty());
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);
    // Written in place (the store keeps its file open), as a failing disk would.
    FILE* f = std::fopen(db.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    // The bytes may sit in stdio's buffer until the close, so this has to come before the store's
    // next flush for the damage to be in the file.
    std::fclose(f);
    captureLog();
    store->setIntegerForKey("later", 5);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(logMentions("damaged"));
    store->reopen(tmp.path());
    EXPECT_EQ(store->getIntegerForKey("quzer_like"), 2149);
    EXPECT_EQ(store->getStringForKey("player_name"), "Kept");
    EXPECT_EQ(store->getIntegerForKey("later"), 5);
}

// Damage that reading the values would not notice (a garbled index page) is found by the
// integrity check at open.
TEST_F(UserDefaultTest, TheIntegrityCheckAtOpenFindsDamageTheValuesHide) {
    for (int i = 0; i < 50; ++i) store->setIntegerForKey("key" + std::to_string(i), i);
    ASSERT_TRUE(store->flush());
    store->close();
    const std::string db = tmp.file(UserDefault::kFileName);
    int indexPage = 0, pageSize = 0;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // sqlite_master lists the root page of each table and index. The test depends on the
        // store's schema having an index, and indexPage stays 0 if there is none.
        sqlite3_prepare_v2(raw, "SELECT rootpage FROM sqlite_master WHERE type = 'index'", -1, &st,
                           nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) indexPage = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_prepare_v2(raw, "PRAGMA page_size", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW) pageSize = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(raw);
    }
    // Page 1 holds the header and sqlite_master itself, so a real index root is above 1. This also
    // catches the 0 of a failed query.
    ASSERT_GT(indexPage, 1);
    ASSERT_GT(pageSize, 0);
    FILE* f = std::fopen(db.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // Pages are numbered from 1: with 4096-byte pages, page 3 starts at (3 - 1) * 4096 = 8192.
    std::fseek(f, static_cast<long>(indexPage - 1) * pageSize, SEEK_SET);
    const std::vector<uint8_t> garbage(static_cast<size_t>(pageSize), 0xA5);
    std::fwrite(garbage.data(), 1, garbage.size(), f);
    std::fclose(f);

    captureLog();
    store->reopen(tmp.path());
    EXPECT_TRUE(logMentions("damaged"));
    EXPECT_EQ(
        filesStartingWith(tmp.path(), std::string(UserDefault::kFileName) + ".damaged").size(), 1u);
}

// Only real damage sets a file aside: one that another program holds locked is left where it is,
// read if it can be, and this run saves nothing into it.
TEST_F(UserDefaultTest, ALockedStoreIsUsedInMemoryAndNeverRenamed) {
    store->setIntegerForKey("coins_seen", 7);
    ASSERT_TRUE(store->flush());
    store->close();
    const std::string db = tmp.file(UserDefault::kFileName);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &holder), SQLITE_OK);
    // EXCLUSIVE takes the lock at once instead of at the first write, and in rollback-journal mode
    // it keeps other connections from reading as well.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    captureLog();
    store->reopen(tmp.path());
    EXPECT_TRUE(logMentions("cannot be used"));
    store->setIntegerForKey("coins_seen", 8);
    EXPECT_EQ(store->getIntegerForKey("coins_seen"), 8) << "kept in memory for the run";
    EXPECT_FALSE(store->flush()) << "nothing could be saved, and the caller is told";
    // Closed while the lock is still held, so the 8 cannot slip into the file on the way out.
    store->close();
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(
        filesStartingWith(tmp.path(), std::string(UserDefault::kFileName) + ".damaged").empty());
    store->reopen(tmp.path());
    // The file still has the 7 from before the lock; the 8 lasted only for that run, as the failed
    // flush announced.
    EXPECT_EQ(store->getIntegerForKey("coins_seen"), 7);
}

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> found;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.rfind(prefix, 0) == 0) found.push_back(n);
        }
        closedir(d);
    }
    return found;
}

class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override { store->reopen(tmp.path()); }
    void TearDown() override {
        store->close();
        tide::setLogSink(nullptr);
    }
    std::vector<std::string> captureLog() {
        tide::setLogSink([this](const std::string& l) { logLines.push_back(l); });
        return {};
    }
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
    EXPECT_FALSE(store->hasKey("firstdenglu"));

    store->setIntegerForKey("firstdenglu", 1);
    store->setIntegerForKey("prevTime", -2147483647 - 1);
    store->setStringForKey("player_name", "Ngư dân 'quote'");
    store->setStringForKey("gg_content", "");
    store->setStringForKey("code", "12abc");
    store->setBoolForKey("flag", true);
    store->setIntegerForKey("gone", 5);
    store->deleteValueForKey("gone");
    EXPECT_EQ(store->getIntegerForKey("firstdenglu"), 1);  // reads see pending writes
    EXPECT_EQ(store->pendingWrites(), 7u);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->pendingWrites(), 0u);

    store->reopen(tmp.path());
    EXPECT_EQ(store->getIntegerForKey("firstdenglu"), 1);
    EXPECT_EQ(store->getIntegerForKey("prevTime"), -2147483647 - 1);
    EXPECT_EQ(store->getStringForKey("player_name"), "Ngư dân 'quote'");
    EXPECT_TRUE(store->hasKey("gg_content"));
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
    if (child == 0) {
        UserDefault* s = UserDefault::getInstance();
        s->reopen(tmp.path());
        s->setIntegerForKey("quzer", 2000);
        s->setStringForKey("user_id", "fisher01");
        bool flushed = s->flush();
        s->setIntegerForKey("quzer", 1);  // never flushed
        s->setIntegerForKey("bossNum", 3);
        if (!flushed) _exit(3);
        kill(getpid(), SIGKILL);
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    store->reopen(tmp.path());
    EXPECT_EQ(store->getIntegerForKey("quzer"), 2000);
    EXPECT_EQ(store->getStringForKey("user_id"), "fisher01");
    EXPECT_FALSE(store->hasKey("bossNum"));
}

TEST_F(UserDefaultTest, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
    store->setStringForKey("player_name", "kept?");
    for (int i = 0; i < 300; ++i)
        store->setStringForKey("k" + std::to_string(i), std::string(50, 'v'));
    ASSERT_TRUE(store->flush());
    store->close();

    struct Damage {
        const char* name;
        bool keepHeader;  // overwrite the pages but keep SQLite's header
    };
    for (const Damage damage : {Damage{"garbage", false}, Damage{"pages", true}}) {
        SCOPED_TRACE(damage.name);
        std::string db = tmp.file(UserDefault::kFileName);
        std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(db);
        if (bytes.empty()) bytes.resize(8192);
        for (size_t i = damage.keepHeader ? 100 : 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i * 7 + 13);
        }
        ASSERT_TRUE(FileUtils::getInstance()->writeDataToFile(bytes, db));
        logLines.clear();
        captureLog();

        store->reopen(tmp.path());  // must not crash or throw
        EXPECT_TRUE(logMentions("damaged")) << damage.name;
        EXPECT_FALSE(store->hasKey("player_name"));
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
    EXPECT_EQ(store->getStringForKey("user_pwd"), secret);

    std::vector<uint8_t> db =
        FileUtils::getInstance()->getDataFromFile(tmp.file(UserDefault::kFileName));
    ASSERT_FALSE(db.empty());
    EXPECT_EQ(std::string(db.begin(), db.end()).find(secret), std::string::npos);

    struct stat st {};
    ASSERT_EQ(stat(tide::CredentialStore::getInstance()->getFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    store->reopen(tmp.path());
    EXPECT_EQ(store->getStringForKey("user_pwd"), secret);
    store->setStringForKey("user_pwd", "");  // the first-run set-up clears it
    EXPECT_EQ(store->getStringForKey("user_pwd", "x"), "");
    for (const auto& l : logLines) EXPECT_EQ(l.find(secret), std::string::npos) << l;
}

TEST_F(UserDefaultTest, TheStoreFollowsTheDataDirectory) {
    store->close();  // follow the writable path instead of the pinned test directory
    store->setIntegerForKey("quzer", 10);
    {
        TempDataDir other;
        EXPECT_EQ(store->getIntegerForKey("quzer"), 0);  // another player's data directory
        store->setIntegerForKey("quzer", 20);
        EXPECT_EQ(store->getDatabasePath(), other.file(UserDefault::kFileName));
        store->close();
    }
    // Pending writes went to the store they were made in before it was left.
    FileUtils::getInstance()->setWritablePath(tmp.path());
    EXPECT_EQ(store->getIntegerForKey("quzer"), 10);
}

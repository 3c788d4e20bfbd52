#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/CredentialStore.h"

using deepshot::test::TempDataDir;
using tide::CredentialStore;

namespace {

mode_t permissions(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Reads the store of `dir` afresh (the store keeps what it read until the directory changes).
std::string reread(const deepshot::test::TempDataDir& dir, const std::string& key) {
    tide::FileUtils::getInstance()->setWritablePath(dir.file("elsewhere"));
    CredentialStore::getInstance()->get(key);
    tide::FileUtils::getInstance()->setWritablePath(dir.path());
    return CredentialStore::getInstance()->get(key);
}

// An ordinary user's id, for what root would be let do anyway.
constexpr uid_t kNobody = 65534;

}  // namespace

TEST(CredentialStoreTest, SecretsAreKeptOwnerOnlyAndSurviveAReload) {
    const std::string secret = "hunter2<&>";
    std::vector<std::string> lines;
    tide::setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto* store = CredentialStore::getInstance();
    std::string path;
    {
        TempDataDir tmp;
        EXPECT_EQ(store->get("user_pwd"), "");
        EXPECT_FALSE(store->has("user_pwd"));
        ASSERT_TRUE(store->set("user_pwd", secret));
        ASSERT_TRUE(store->set("token", "t"));
        path = store->getFilePath();
        EXPECT_EQ(path, tmp.file(CredentialStore::kFileName));
        EXPECT_EQ(permissions(path), 0600u);

        // Someone widened the file's permissions: the next load narrows them again.
        ASSERT_EQ(chmod(path.c_str(), 0644), 0);
        tide::FileUtils::getInstance()->setWritablePath(tmp.file("elsewhere"));
        EXPECT_EQ(store->get("user_pwd"), "");  // another data directory, another store
        tide::FileUtils::getInstance()->setWritablePath(tmp.path());
        EXPECT_EQ(store->get("user_pwd"), secret);
        EXPECT_EQ(permissions(path), 0600u);

        ASSERT_TRUE(store->erase("token"));
        tide::FileUtils::getInstance()->setWritablePath(tmp.file("elsewhere"));
        tide::FileUtils::getInstance()->setWritablePath(tmp.path());
        EXPECT_FALSE(store->has("token"));
        EXPECT_TRUE(store->has("user_pwd"));
    }
    tide::setLogSink(nullptr);
    bool narrowed = false;
    for (const auto& l : lines) {
        EXPECT_EQ(l.find(secret), std::string::npos) << l;
        narrowed |= l.find("narrowed") != std::string::npos;
    }
    EXPECT_TRUE(narrowed);
}

TEST(CredentialStoreTest, OnlyARegularFileOfTheUserIsReadAndNothingIsFollowed) {
    auto* store = CredentialStore::getInstance();
    TempDataDir tmp;
    // Another file, readable by all, that a symbolic link at the store's path points to.
    const std::string target = tmp.file("elsewhere.plist");
    // Holds the looked-up key in valid form: following the link would return "theirs", and
    // narrowing through it would change 0644.
    ASSERT_TRUE(tide::FileUtils::getInstance()->writeStringToFile(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>user_pwd</key>"
        "<string>theirs</string></dict></plist>",
        target, 0644));
    struct Case {
        const char* what;
        std::function<int(const std::string&)> make;
    };
    // Each function returns 0 on success. Opening a FIFO for reading normally blocks until a
    // writer comes, so that case would also show up as a hang.
    const Case cases[] = {
        {"symbolic link", [&](const std::string& p) { return symlink(target.c_str(), p.c_str()); }},
        {"FIFO", [](const std::string& p) { return mkfifo(p.c_str(), 0600); }},
        {"directory", [](const std::string& p) { return mkdir(p.c_str(), 0700); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tmp.file(CredentialStore::kFileName);
        ASSERT_EQ(c.make(path), 0);
        std::vector<std::string> lines;
        tide::setLogSink([&](const std::string& l) { lines.push_back(l); });
        tide::FileUtils::getInstance()->setWritablePath(tmp.file("other"));
        EXPECT_EQ(store->get("user_pwd"), "");
        tide::FileUtils::getInstance()->setWritablePath(tmp.path());
        EXPECT_EQ(store->get("user_pwd"), "") << "never read as the secrets";
        tide::setLogSink(nullptr);
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(permissions(target), 0644u) << "nor narrowed";
        // The next case makes its object at the same path, which fails with EEXIST if anything is
        // left there.
        deepshot::test::removeTree(path);
        std::remove(path.c_str());
    }
}

// Whatever the owner's bits, any bit for the group or the others is taken away before the
// secrets are read; a file of the owner alone is left as it is.
TEST(CredentialStoreTest, AnyAccessBeyondTheOwnerIsNarrowedAwayOnLoad) {
    TempDataDir tmp;
    auto* store = CredentialStore::getInstance();
    ASSERT_TRUE(store->set("user_pwd", "hunter2"));
    const std::string path = store->getFilePath();
    struct Case {
        mode_t mode, after;
        bool narrowed;
    };
    const Case cases[] = {{0644, 0600, true}, {0640, 0600, true}, {0620, 0600, true},
                          {0610, 0600, true}, {0604, 0600, true}, {0602, 0600, true},
                          {0601, 0600, true}, {0666, 0600, true}, {0600, 0600, false},
                          {0400, 0400, false}, {0700, 0700, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        std::vector<std::string> lines;
        tide::setLogSink([&](const std::string& l) { lines.push_back(l); });
        EXPECT_EQ(reread(tmp, "user_pwd"), "hunter2");
        tide::setLogSink(nullptr);
        EXPECT_EQ(permissions(path), c.after);
        EXPECT_EQ(lines.size(), c.narrowed ? 1u : 0u);
    }
}

// A store that belongs to another user is not this user's: it is neither read nor narrowed.
// Only root can give a file away, so an ordinary user has nothing to check here.
TEST(CredentialStoreTest, AnotherUsersFileIsNotRead) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can make a file of another user";
    }
    TempDataDir tmp;
    auto* store = CredentialStore::getInstance();
    ASSERT_TRUE(store->set("user_pwd", "theirs"));
    const std::string path = store->getFilePath();
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    std::vector<std::string> lines;
    tide::setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(reread(tmp, "user_pwd"), "");
    tide::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a regular file of this user"), std::string::npos) << lines[0];
    EXPECT_EQ(permissions(path), 0644u);
}

// A value that could not be written is not kept either: the store goes on saying what the file
// holds. Root writes into any directory, so the case runs in a child process as an ordinary user
// (when the tests run as root, the child gives up root first).
TEST(CredentialStoreTest, AValueThatCannotBeWrittenIsNotKept) {
    TempDataDir tmp;
    if (geteuid() == 0) {
        ASSERT_EQ(chown(tmp.path().c_str(), kNobody, kNobody), 0);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(10);
        }
        tide::setLogSink([](const std::string&) {});
        auto* store = CredentialStore::getInstance();
        tide::FileUtils::getInstance()->setWritablePath(tmp.path());
        if (!store->set("user_pwd", "first")) _exit(11);
        if (chmod(tmp.path().c_str(), 0500) != 0) _exit(12);
        if (store->set("user_pwd", "second")) _exit(13);
        if (store->get("user_pwd") != "first") _exit(14);
        if (store->set("token", "t") || store->has("token")) _exit(15);
        if (reread(tmp, "user_pwd") != "first") _exit(16);
        _exit(0);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(tmp.path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // 10: root could not be given up; 11: the directory is out of the child's reach (TMPDIR
    // under a directory only root can enter); 12..16: the store kept or wrote what it should not.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

/*
 * Checks what the credential store keeps on disk and what it refuses to read. The store is a
 * process-wide singleton that works on a file in the FileUtils writable path, so the tests imitate
 * a restart by pointing that path at another directory and back, which makes the next get() load
 * the file afresh. A log sink collects the messages along the way; it writes to a local vector, so
 * it is removed before that vector goes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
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
// Returns 0 for a path that cannot be examined, which matches none of the expected modes. stat()
// follows links, so for a link this gives the target's bits.
mode_t permissions(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}
}  // namespace

TEST(CredentialStoreTest, SecretsAreKeptOwnerOnlyAndSurviveAReload) {
    // The characters <, & and > have a meaning in the XML of a plist file, so a missing escape
    // would spoil the reloaded value.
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

        // A directory that cannot be written keeps the old value rather than pretending
        // (root writes anywhere, so there is nothing to see then).
        ASSERT_EQ(chmod(tmp.path().c_str(), 0500), 0);
        if (geteuid() != 0) {
            EXPECT_FALSE(store->set("user_pwd", "other"));
            EXPECT_EQ(store->get("user_pwd"), secret);
        }
        // Entries cannot be removed from a directory without write permission, so it comes back
        // before tmp goes out of scope.
        chmod(tmp.path().c_str(), 0700);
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

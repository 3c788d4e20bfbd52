#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDataDir.h"
#include "tide/base/Log.h"
#include "tide/core/Application.h"
#include "tide/resources/FileUtils.h"

using deepshot::test::TempDataDir;
using tide::Application;

namespace {
struct RecordingHost : tide::HostBridge {
    std::vector<int> calls;
    void startLoginWithType(int type) override { calls.push_back(type); }
};
}  // namespace

TEST(ApplicationTest, OnlyWebAddressesReachTheOpenerAsOneArgument) {
    auto* app = Application::getInstance();
    std::vector<std::vector<std::string>> launched;
    app->setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    tide::setLogSink([](const std::string&) {});

    // Full of characters a shell would act on, yet a valid address without spaces, so it must come
    // through unchanged as a single argument.
    const std::string tricky = "https://shop.example/pay?a=1&b=$(id)`id`;x|y";
    EXPECT_TRUE(app->openURL("http://store.example/app"));
    EXPECT_TRUE(app->openURL(tricky));
    EXPECT_TRUE(app->openURL("HTTPS://Store.Example"));
    for (const char* refused :
         {"", "file:///etc/passwd", "javascript:alert(1)", "-h", "--help https://x.example",
          "https://", "https:///path", "https://x.example/a b", "https://x.example/\nrm",
          "ftp://x.example/f", "xdg-open"}) {
        EXPECT_FALSE(app->openURL(refused)) << refused;
    }
    // Only the three accepted addresses were launched; the refused ones never got as far as the
    // launcher.
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "http://store.example/app"}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", tricky}));

    // The launcher holds a reference to the local `launched`, so it must be gone before this test
    // returns. The next test also needs the real one back.
    app->setLauncher(nullptr);
    tide::setLogSink(nullptr);
}

TEST(ApplicationTest, TheRealLauncherPassesTheAddressVerbatimWithoutAShell) {
    TempDataDir tmp;
    // A stand-in xdg-open first on PATH records its arguments.
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + tmp.file("args") +
                               ".part\"\nmv \"" + tmp.file("args") + ".part\" \"" +
                               tmp.file("args") + "\"\n";
    // Mode 0755 lets the script be executed. It writes under a .part name and then renames, so the
    // polling below cannot read a half-written file.
    ASSERT_TRUE(
        tide::FileUtils::getInstance()->writeStringToFile(script, tmp.file("xdg-open"), 0755));
    const char* oldPath = getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    // Put in front rather than in place of the old value, because the script itself still has to
    // find mv.
    setenv("PATH", (tmp.path() + ":" + savedPath).c_str(), 1);

    // ${IFS} stands in for a space, which openURL refuses. A shell that expanded this address
    // would create the file `pwned`.
    const std::string url = "https://x.example/$(touch${IFS}" + tmp.file("pwned") + ")&a=`id`;b";
    bool started = Application::getInstance()->openURL(url);
    // Restored before the assertion, which would otherwise leave the test early with PATH still
    // changed.
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (access(tmp.file("args").c_str(), F_OK) != 0 &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The script prints one line for each argument, so the address followed by a single newline
    // means exactly one argument arrived.
    EXPECT_EQ(tide::FileUtils::getInstance()->getStringFromFile(tmp.file("args")), url + "\n");
    EXPECT_NE(access(tmp.file("pwned").c_str(), F_OK), 0);
}

TEST(ApplicationTest, HostCallsGoThroughTheBridgeWhenThereIsOne) {
    auto* app = Application::getInstance();
    EXPECT_FALSE(app->startLoginWithType(98));  // no host: skipped silently
    RecordingHost host;
    app->setHostBridge(&host);
    EXPECT_EQ(app->getHostBridge(), &host);
    EXPECT_TRUE(app->startLoginWithType(5));
    EXPECT_TRUE(app->startLoginWithType(98));
    EXPECT_EQ(host.calls, (std::vector<int>{5, 98}));
    // The host is a local, so the shared instance must let go of its address before it is
    // destroyed.
    app->setHostBridge(nullptr);
}

TEST(ApplicationTest, TheOpenedProgramInheritsNoDescriptorOfTheGame) {
    TempDataDir dir;
    // A descriptor without close-on-exec, as a socket of the HTTP worker is. Numbered far from
    // the lowest free one: the directory ls reads takes that one in the program.
    const int opened = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    // F_DUPFD picks the lowest free number from 100 up and leaves close-on-exec off on the copy.
    const int leaked = ::fcntl(opened, F_DUPFD, 100);
    ::close(opened);
    ASSERT_GE(leaked, 100);
    const std::string out = dir.file("fds");
    // With sh -c the argument after the script becomes $0, here the output path. The rename at the
    // end makes the file appear complete.
    ASSERT_TRUE(Application::startDetached(
        {"/bin/sh", "-c", "exec >\"$0.part\"; ls /proc/self/fd; mv \"$0.part\" \"$0\"", out}));
    std::string listing;
    // Waits at most 500 x 10 ms, about five seconds.
    for (int i = 0; i < 500 && listing.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        listing = tide::FileUtils::getInstance()->getStringFromFile(out);
    }
    ::close(leaked);
    ASSERT_FALSE(listing.empty()) << "the program did not run";
    std::vector<int> open;
    // Reads one number a line: "0\n1\n" gives 0 and 1. A last line without a newline is taken too,
    // and ends the loop.
    for (size_t at = 0; at < listing.size();) {
        const size_t end = listing.find('\n', at);
        open.push_back(std::atoi(listing.substr(at, end - at).c_str()));
        at = end == std::string::npos ? listing.size() : end + 1;
    }
    // 0..2, and the directory ls itself reads.
    EXPECT_LE(open.size(), 4u) << listing;
    for (int fd : open) EXPECT_NE(fd, leaked) << listing;
}

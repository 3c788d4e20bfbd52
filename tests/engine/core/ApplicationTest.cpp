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
    ASSERT_EQ(launched.size(), 3u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "http://store.example/app"}));
    EXPECT_EQ(launched[1], (std::vector<std::string>{"xdg-open", tricky}));

    app->setLauncher(nullptr);
    tide::setLogSink(nullptr);
}

TEST(ApplicationTest, TheRealLauncherPassesTheAddressVerbatimWithoutAShell) {
    TempDataDir tmp;
    // A stand-in xdg-open first on PATH records its arguments.
    const std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + tmp.file("args") +
                               ".part\"\nmv \"" + tmp.file("args") + ".part\" \"" +
                               tmp.file("args") + "\"\n";
    ASSERT_TRUE(
        tide::FileUtils::getInstance()->writeStringToFile(script, tmp.file("xdg-open"), 0755));
    const char* oldPath = getenv("PATH");
    std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", (tmp.path() + ":" + savedPath).c_str(), 1);

    const std::string url = "https://x.example/$(touch${IFS}" + tmp.file("pwned") + ")&a=`id`;b";
    bool started = Application::getInstance()->openURL(url);
    setenv("PATH", savedPath.c_str(), 1);
    ASSERT_TRUE(started);

    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (access(tmp.file("args").c_str(), F_OK) != 0 &&
           std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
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
    app->setHostBridge(nullptr);
}

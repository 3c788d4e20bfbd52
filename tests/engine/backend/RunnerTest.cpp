/*
 * Exercises the frame-running code at three levels: HeadlessRunner::run inside the test process,
 * the built deepshot program started through a shell, and FrameLoop's background hooks called
 * directly. CountingApp is the application under most of these runs; its scene counts frames, and
 * a run stops either at the configured frame limit or when the application ends the Director. The
 * checks then compare exit codes, frame counts and the size of saved screenshots. A run uses up
 * the Director, so tests that run more than once reset it in between.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "support/HeadlessTest.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDataDir.h"
#include "tide/backend/FrameLoop.h"
#include "tide/backend/headless/HeadlessRunner.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/core/ApplicationDelegate.h"
#include "tide/core/Director.h"
#include "tide/services/HttpResponse.h"
#include "tide/resources/Image.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/Scene.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"

using namespace tide;

namespace {

// Runs a scene whose colour layer turns from red to green after the first frame, and counts
// what the runner calls.
class CountingApp : public ApplicationDelegate {
  public:
    // When false, launching is still counted but fails before a scene is created.
    bool startOk = true;
    int launched = 0, background = 0, foreground = 0, frames = 0;
    // The default of -1 never matches, because frames is already at least 1 when the two are
    // compared.
    int endAfterFrames = -1;

    bool applicationDidFinishLaunching() override {
        ++launched;
        if (!startOk) return false;
        Scene* scene = Scene::create();
        scene->schedule(
            [this](float) {
                // Counting comes before the comparison, so endAfterFrames = 3 ends the Director
                // during the third callback and leaves frames at 3.
                ++frames;
                if (frames == endAfterFrames) Director::getInstance()->end();
            },
            0, "count");
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
};

// Runs the program through the shell and returns its exit code, or -1 if it did not exit normally,
// for instance when a signal killed it. Input and output are tied to /dev/null, so the exit code
// and the files written are all a test can judge by. A program that cannot be found shows up as
// the shell's own code, 127.
int runDeepshot(const std::string& arguments) {
    std::string command =
        std::string(DEEPSHOT_BINARY_DIR) + "/deepshot " + arguments + " </dev/null >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

class RunnerTest : public HeadlessTest {
  protected:
    AutoreleasePool pool;
};

TEST_F(RunnerTest, RunsTheFrameLimitThenTakesTheSceneDown) {
    CountingApp app;
    RunConfig config;
    config.headless = true;
    config.frameLimit = 5;
    EXPECT_EQ(HeadlessRunner::run(app, config), 0);
    EXPECT_EQ(app.launched, 1);
    EXPECT_EQ(app.frames, 5);
    // The runner itself has to take the scene down; the test never does so.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(RunnerTest, StopsWhenTheApplicationEnds) {
    CountingApp app;
    app.endAfterFrames = 3;
    RunConfig config;
    config.headless = true;  // no frame limit: the application decides
    EXPECT_EQ(HeadlessRunner::run(app, config), 0);
    EXPECT_EQ(app.frames, 3);
}

// A headless run delivers a server's reply and a background load a fixed number of frames after
// it was asked for, however long the worker takes: a slow reply and a slow decode land in the
// same frame as a quick one would.
TEST_F(RunnerTest, ARequestsReplyLandsAtAFixedFrameHoweverSlowTheServer) {
    deepshot::test::LoopbackHttpServer server;
    server.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("done", "text/plain");
    });
    struct WaitingApp : CountingApp {
        std::string url;
        // Stays -1 if the callback never runs and becomes 0 if the request fails, so a wrong
        // result tells the two cases apart.
        int framesAtReply = -1;
        bool applicationDidFinishLaunching() override {
            // The base version starts the scene that counts frames. The request is sent in the
            // same launch, while frames is still 0, so the count at the reply equals the number of
            // frames waited.
            CountingApp::applicationDidFinishLaunching();
            auto* request = HttpRequest::create();
            request->setUrl(url);
            request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
                framesAtReply = response->isSucceed() ? frames : 0;
                Director::getInstance()->end();
            });
            HttpClient::getInstance()->send(request);
            return true;
        }
    } app;
    app.url = server.baseUrl() + "/slow";
    RunConfig config;
    config.headless = true;
    // Only a backstop: if the reply never came, the run would still finish and the check on
    // framesAtReply would fail instead of the test hanging.
    config.frameLimit = 100000;
    EXPECT_EQ(HeadlessRunner::run(app, config), 0);
    EXPECT_EQ(app.framesAtReply, HeadlessRunner::kCompletionFrames);
}

TEST_F(RunnerTest, ABackgroundLoadLandsAtAFixedFrameHoweverSlowTheDecode) {
    deepshot::test::TempDataDir dir;
    const int side = 1024;  // noise, so the decode takes a while
    // Four bytes per pixel, 1024 * 1024 * 4 = 4194304 in all. The cast makes the whole product a
    // size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4);
    uint32_t noise = 12345;
    // A linear congruential generator whose unsigned arithmetic wraps at 32 bits. The fixed seed
    // gives the same picture on each run, and the top byte is taken because the low bits of such a
    // generator repeat quickly. The first step turns 12345 into 3554416254, whose top byte is 211.
    for (uint8_t& byte : pixels)
        byte = static_cast<uint8_t>((noise = noise * 1103515245 + 12345) >> 24);
    Image* picture = Image::create();
    ASSERT_TRUE(picture->initWithRawData(pixels.data(), side, side));
    ASSERT_TRUE(picture->saveToPNG(dir.file("noise.png")));

    struct LoadingApp : CountingApp {
        std::string file;
        int framesAtLoad = -1;
        bool applicationDidFinishLaunching() override {
            CountingApp::applicationDidFinishLaunching();
            TextureCache::getInstance()->addImageAsync(file, [this](Texture2D* texture) {
                // A null texture means the load failed and is recorded as 0, while -1 means the
                // callback never ran.
                framesAtLoad = texture ? frames : 0;
                Director::getInstance()->end();
            });
            return true;
        }
    } app;
    app.file = dir.file("noise.png");
    RunConfig config;
    config.headless = true;
    config.frameLimit = 100000;
    EXPECT_EQ(HeadlessRunner::run(app, config), 0);
    EXPECT_EQ(app.framesAtLoad, HeadlessRunner::kCompletionFrames);
}

TEST_F(RunnerTest, ReportsAFailedStartAndAnUnsavableScreenshot) {
    CountingApp failing;
    failing.startOk = false;
    RunConfig config;
    config.headless = true;
    config.frameLimit = 2;
    EXPECT_EQ(HeadlessRunner::run(failing, config), 1);

    director()->reset();  // a run ends the Director for good; the next one needs a fresh one
    CountingApp app;
    // The directory does not exist, so the application starts normally and only the saving fails.
    // Both kinds of failure give the same exit code, 1.
    config.screenshotPath = "/nonexistent-dir/shot.png";
    EXPECT_EQ(HeadlessRunner::run(app, config), 1);
}

TEST_F(RunnerTest, ScreenshotHasTheDesignWidthAndTheWindowsAspect) {
    deepshot::test::TempDataDir dir;
    // The width is fixed at 1024 and the height follows the window's shape: 1024 * 576 / 1024 =
    // 576, and 1024 * 600 / 800 = 768.
    for (auto [w, h, expectedHeight] : {std::tuple{1024, 576, 576}, std::tuple{800, 600, 768}}) {
        director()->reset();
        CountingApp app;
        RunConfig config;
        config.headless = true;
        config.frameLimit = 2;
        config.windowWidth = w;
        config.windowHeight = h;
        config.screenshotPath = dir.file("shot.png");
        // Both rounds write the same file, so this has to stop the test on failure; otherwise the
        // second round could measure the picture left by the first.
        ASSERT_EQ(HeadlessRunner::run(app, config), 0);
        Image* image = Image::create();
        ASSERT_TRUE(image->initWithImageFile(config.screenshotPath));
        EXPECT_EQ(image->getWidth(), 1024);
        EXPECT_EQ(image->getHeight(), expectedHeight);
    }
}

// Uses no engine fixture because the program runs in a process of its own; only the saved pictures
// are opened here.
TEST(DeepshotProgramTest, HeadlessRunSavesAScreenshotAndBadOptionsAreRefused) {
    AutoreleasePool pool;
    deepshot::test::TempDataDir dir;
    std::string shot = dir.file("frame.png");
    EXPECT_EQ(runDeepshot("--headless --frames 3 --screenshot " + shot + " --data-dir " +
                          dir.path() + " --assets " DEEPSHOT_ASSETS_DIR),
              0);
    Image* image = Image::create();
    ASSERT_TRUE(image->initWithImageFile(shot));
    EXPECT_EQ(image->getWidth(), 1024);
    EXPECT_EQ(image->getHeight(), 576);

    // The capture is as tall as the window's shape gives. (A window cannot be opened here: on
    // SDL's dummy video driver, which the tests set, the program refuses to open one.)
    std::string windowShot = dir.file("window.png");
    EXPECT_EQ(runDeepshot("--headless --frames 3 --window 800x600 --mute --screenshot " +
                          windowShot + " --data-dir " + dir.path() +
                          " --assets " DEEPSHOT_ASSETS_DIR),
              0);
    Image* windowImage = Image::create();
    ASSERT_TRUE(windowImage->initWithImageFile(windowShot));
    EXPECT_EQ(windowImage->getWidth(), 1024);
    EXPECT_EQ(windowImage->getHeight(), 768);

    // Asking for help counts as success. An unknown option and a frame count that is not a number
    // both give 2, distinct from the 1 that a failed run returns.
    EXPECT_EQ(runDeepshot("--help"), 0);
    EXPECT_EQ(runDeepshot("--headless --no-such-option"), 2);
    EXPECT_EQ(runDeepshot("--headless --frames zero"), 2);
}

TEST_F(RunnerTest, BackgroundHooksRunOncePerChange) {
    CountingApp app;
    RunConfig config;
    // The loop is never run, so the application is not launched and only the hooks are counted.
    FrameLoop loop(app, config);
    loop.enterForeground();  // not in the background: nothing to do
    loop.enterBackground();
    loop.enterBackground();  // minimised and hidden both report it
    loop.enterForeground();
    loop.enterForeground();
    // Of the five calls above, only the first enterBackground and the enterForeground after it
    // change the state, so each hook runs once.
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    EXPECT_FALSE(loop.isInBackground());
}

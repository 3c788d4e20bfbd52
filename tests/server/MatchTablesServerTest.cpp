/*
 * Starts game scenes for several modes and rooms and checks which catch table each one requests
 * over HTTP. The server's handler notes the path on its own thread and answers 404, while
 * tableAskedBy sets the mode and room, runs the scene and steps frames until the request is done.
 * The paths go between the two threads under one mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fish/FishArchive.h"
#include "fish/FishLayer.h"
#include "game/weapons/PlayFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tide/base/Log.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"

namespace {

// Match and duel rooms built against a loopback game-data server that records the catch table
// each one asks for.
class MatchTablesServerTest : public PlayTest {
  protected:
    MatchTablesServerTest() {
        // With an empty handler, an exit asked for by FishArchive does not end the test process.
        FishArchive::SetExitHandler([](int) {});
        tide::setLogSink([](const std::string&) {});
        tide::Settings::getInstance()->set("game_data_server", server.baseUrl());
        server.server().Get(R"(/yuenan/melq/guge/gailv(\d)\.php)",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                std::lock_guard<std::mutex> lock(mutex);
                                paths.push_back(req.path);
                                res.status = 404;  // no table: the game keeps its own
                            });
    }
    ~MatchTablesServerTest() override {
        tide::Settings::getInstance()->reset();
        FishArchive::SetExitHandler(nullptr);
        tide::setLogSink(nullptr);
        // These statics outlive the fixture, so they are set back for the tests that follow in the
        // same process.
        GameScene::cGameType = 0;
        FishLayer::bDingping = false;
    }

    // The path the room `room` of play mode `mode` asked for (empty when none came).
    std::string tableAskedBy(int mode, int room) {
        {
            // Drops what an earlier room asked for. The lock ends with this block, since the
            // handler needs it once the scene runs.
            std::lock_guard<std::mutex> lock(mutex);
            paths.clear();
        }
        // Mode and room are statics that must be set before the scene is created.
        GameScene::cGameType = static_cast<char>(mode);
        HallBase::RoomType = room;
        director()->runWithScene(GameScene::createScene());
        driver.step();
        for (int i = 0; i < 500; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                // A noted path alone is not enough: the client must also have finished with the
                // reply before the director is reset.
                if (!paths.empty() && tide::HttpClient::getInstance()->pendingRequests() == 0)
                    break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            driver.step();
        }
        director()->reset();
        std::lock_guard<std::mutex> lock(mutex);
        // Any count but one comes back as text, such as "0 requests" or "2 requests", so a failed
        // comparison shows what happened.
        return paths.size() == 1 ? paths.front() : std::to_string(paths.size()) + " requests";
    }

    deepshot::test::LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<std::string> paths;
};

}  // namespace

TEST_F(MatchTablesServerTest, EachMatchAndDuelRoomAsksForItsOwnTable) {
    // The table number is the room less 90 in mode 1 and less 60 in mode 2: room 93 asks for
    // gailv3, and so does room 63.
    const struct {
        int mode, room;
        const char* path;
    } cases[] = {
        {1, 90, "/yuenan/melq/guge/gailv0.php"}, {1, 91, "/yuenan/melq/guge/gailv1.php"},
        {1, 92, "/yuenan/melq/guge/gailv2.php"}, {1, 93, "/yuenan/melq/guge/gailv3.php"},
        {2, 60, "/yuenan/melq/guge/gailv0.php"}, {2, 63, "/yuenan/melq/guge/gailv3.php"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " room " << c.room);
        EXPECT_EQ(tableAskedBy(c.mode, c.room), c.path);
    }
}

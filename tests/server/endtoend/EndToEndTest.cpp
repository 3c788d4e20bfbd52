// The real game against the real server, set up the way an operator and scripts/play do it:
// deepshot-server over TLS on a free loopback port, filled through its admin commands, and
// `deepshot --headless --autoplay` pointed at it for all three services.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include "data/PlayerPrefs.h"
#include "server/store/SqliteStore.h"
#include "support/ChildProcess.h"
#include "support/SelfSignedCertificate.h"
#include "support/TempDataDir.h"
#include "tide/services/UserDefault.h"

namespace {

using deepshot::test::ChildProcess;
using deepshot::test::readFile;
namespace server = deepshot::server;

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The key=value fields of the game's stats line.
std::map<std::string, std::string> statsFields(const std::string& output) {
    std::map<std::string, std::string> fields;
    size_t at = output.rfind("stats: ");
    if (at == std::string::npos) return fields;
    std::istringstream line(output.substr(at + 7, output.find('\n', at) - at - 7));
    std::string word;
    while (line >> word) {
        size_t eq = word.find('=');
        if (eq != std::string::npos) fields[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return fields;
}

class EndToEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        db = "sqlite:" + data.file("server.sqlite");
        admin({"announce", "set", "--title", "E2E news", "--content", "Line one\nLine two"});
        admin({"code", "add", "E2EGIFT", "--result", "12345"});
        for (int index = 0; index < 4; ++index) {
            std::ofstream table(data.file("table.txt"));
            for (int i = 0; i < 66; ++i) table << 40 + index << "%";
            table << "1%50%30%\n";
            table.close();
            admin({"tables", "set", std::to_string(index), data.file("table.txt")});
        }
        admin({"switch", "set", "denglu_flag", "1"});

        cert = std::make_unique<deepshot::test::SelfSignedCertificate>(data.path());
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{DEEPSHOT_SERVER_BINARY, "serve", "--db", db, "--listen",
                                     "127.0.0.1:0", "--tls-cert", cert->certFile, "--tls-key",
                                     cert->keyFile, "--port-file", data.file("port"),
                                     "--access-log", data.file("access.log")},
            data.file("server.out"));
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (port == 0 && server->running() && std::chrono::steady_clock::now() < limit) {
            port = std::atoi(readFile(data.file("port")).c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_GT(port, 0) << readFile(data.file("server.out"));
    }
    void TearDown() override {
        if (!server) return;
        server->signal(SIGTERM);  // by its pid
        EXPECT_EQ(server->wait(20), 0) << "the server stops cleanly on SIGTERM";
    }

    void admin(std::vector<std::string> args) {
        args.insert(args.begin(), {DEEPSHOT_SERVER_BINARY, "--db", db});
        std::string output;
        ASSERT_EQ(ChildProcess::run(args, &output), 0) << output;
    }

    // One headless autoplay run of the game against the server, on the autoplay's `route`; its
    // output.
    std::string play(int seconds, int* status, const std::string& route = "single") {
        const std::string base = "https://127.0.0.1:" + std::to_string(port);
        std::string output;
        *status = ChildProcess::run({DEEPSHOT_GAME_BINARY,
                                     "--headless",
                                     "--autoplay-route",
                                     route,
                                     "--seconds",
                                     std::to_string(seconds),
                                     "--stats",
                                     "--seed",
                                     "1",
                                     "--data-dir",
                                     data.path(),
                                     "--assets",
                                     DEEPSHOT_ASSETS_DIR,
                                     "--set",
                                     "game_data_server=" + base,
                                     "--set",
                                     "account_server=" + base,
                                     "--set",
                                     "web_shop_server=" + base,
                                     "--set",
                                     "server_ca_file=" + cert->certFile,
                                     "--set",
                                     "autoplay_redeem_code=E2EGIFT"},
                                    &output, "", 300);
        return output;
    }

    deepshot::test::TempDataDir data;  // the game's data directory and the server's files
    std::string db;
    std::unique_ptr<deepshot::test::SelfSignedCertificate> cert;
    std::unique_ptr<ChildProcess> server;
    int port = 0;
};

// The autoplay redeems the built-in code on its second hall visit and E2EGIFT on its sixth,
// about 360 game seconds in.
constexpr int kSeconds = 420;
// On the match route the match starts about 40 game seconds in, once the lobby has loaded its
// pictures (frames keep real time meanwhile, so a busy machine does not stretch the game time).
constexpr int kMatchSeconds = 90;

// The access log as soon as it holds `line` (the server logs a request once its reply is out,
// so the last lines may come a moment after the game has exited), or as it stands after 10 s.
std::string accessLogWith(const std::string& path, const std::string& line) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string log = readFile(path);
    while (log.find(line) == std::string::npos && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        log = readFile(path);
    }
    return log;
}

TEST_F(EndToEndTest, TheGamePlaysAgainstItsOwnServerOverTls) {
    int status = -1;
    const std::string first = play(kSeconds, &status);
    tide::UserDefault::getInstance()->close();  // read what the game stored, afresh
    ASSERT_EQ(status, 0) << first.substr(first.size() > 4000 ? first.size() - 4000 : 0);
    auto stats = statsFields(first);
    ASSERT_FALSE(stats.empty()) << "no stats line";
    EXPECT_EQ(stats["registrations"], "1");
    EXPECT_EQ(stats["logins"], "1");
    EXPECT_EQ(stats["announcements"], "1");

    // The game read and stored the announcement: the server's reply went through its reader.
    EXPECT_EQ(PlayerPrefs::getInt("gonggao_version"), 1);
    EXPECT_EQ(PlayerPrefs::getString("gg_title"), "E2E news");
    EXPECT_EQ(PlayerPrefs::getString("gg_content"), "Line one#Line two");

    // A second run logs in with the stored account and asks for the codes again.
    const std::string second = play(kSeconds, &status);
    tide::UserDefault::getInstance()->close();
    ASSERT_EQ(status, 0) << second.substr(second.size() > 4000 ? second.size() - 4000 : 0);
    auto again = statsFields(second);
    EXPECT_EQ(again["logins"], "1");
    EXPECT_EQ(again["registrations"], "0");

    // A third run goes to a match, whose start asks for the room's catch table.
    const std::string match = play(kMatchSeconds, &status, "match");
    tide::UserDefault::getInstance()->close();
    ASSERT_EQ(status, 0) << match.substr(match.size() > 4000 ? match.size() - 4000 : 0);
    EXPECT_EQ(statsFields(match)["logins"], "1");

    // The built-in code once for the device and E2EGIFT once for the account; asked again, both
    // are refused. Credits count every reward of a run (daily and online ones too): the codes'
    // share is checked as a floor, and as missing from the second run.
    const std::string log = accessLogWith(data.file("access.log"), "GET /yuenan/melq/guge/gailv");
    EXPECT_EQ(stats["redeemed"], "2") << "the built-in code and E2EGIFT\n" << log;
    EXPECT_GE(std::atoll(stats["credited"].c_str()), 14345) << "2000 + 12345 and the rewards";
    EXPECT_EQ(again["redeemed"], "0");
    EXPECT_LT(std::atoll(again["credited"].c_str()), 12345);
    EXPECT_GE(count(log, "POST /google/v1/gift.php 200"), 3u)
        << "E2EGIFT once, then both codes again";
    EXPECT_EQ(count(log, "POST /google/v1/gift_hand.php 200"), 1u)
        << "confirmed only after the one success";

    // The account the player registered is on the server, as an Argon2id hash, and its use of
    // the code is confirmed.
    server::SqliteStore store(data.file("server.sqlite"));
    auto accounts = store.accounts();
    ASSERT_EQ(accounts.size(), 1u);
    EXPECT_EQ(accounts[0].passwordHash.rfind("$argon2id$", 0), 0u);
    EXPECT_EQ(PlayerPrefs::getString("user_id"), accounts[0].userId);
    auto uses = store.redemptions("E2EGIFT");
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].userId, accounts[0].userId);
    EXPECT_TRUE(uses[0].confirmed);

    // Every request of the runs was answered, among them the start-up queries, the account's,
    // the hall's announcement, free gold's time and the match's catch table.
    for (const char* path :
         {"GET /yuenan/melq/gugeeng/v1.0.0/denglu_flag.php 200",
          "GET /index.php/index/Pondara/getconfig 200", "POST /tarnu/guge/zhuce.php 200",
          "POST /tarnu/guge/get_acount.php 200", "GET /yuenan/melq/gugeeng/v1.0.0/gonggao.php 200",
          "GET /yuenan/melq/gugeeng/v1.0.0/time.php 200"}) {
        EXPECT_NE(log.find(path), std::string::npos) << path << " in\n" << log;
    }
    EXPECT_TRUE(std::regex_search(log, std::regex("GET /yuenan/melq/guge/gailv[0-3]\\.php 200")))
        << log;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.substr(line.size() - 4), " 200") << line;
    EXPECT_EQ(log.find("E2EGIFT"), std::string::npos) << "no code in the log";
}

}  // namespace

// Two deepshot-server processes on one PostgreSQL, as a deployment that outgrew one machine runs
// them: the races of the account server sent across both, then one of them killed mid-burst.
// Each request comes from its own loopback address (127.0.X.Y), so the per-address limits of
// either server stay out of the way and only the store's own guarantees are tested.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "server/accounts/PasswordHasher.h"
#include "support/ChildProcess.h"
#include "support/TempDataDir.h"
#include "support/TestStores.h"

namespace {

using deepshot::test::ChildProcess;
using deepshot::test::readFile;
namespace server = deepshot::server;

// One POST from the loopback address source to port; the reply's body, or "<status N>" when
// the status is not 200, or "<no reply>".
std::string post(int port, const std::string& source, const std::string& path,
                 const std::string& body) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval limit{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return "<no reply>";
    }
    const std::string request = "POST " + path +
                                " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
    std::string reply;
    if (write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
    }
    close(fd);
    if (reply.rfind("HTTP/1.1 ", 0) != 0) return "<no reply>";
    const std::string status = reply.substr(9, 3);
    if (status != "200") return "<status " + status + ">";
    const size_t bodyAt = reply.find("\r\n\r\n");
    return bodyAt == std::string::npos ? "<no reply>" : reply.substr(bodyAt + 4);
}

std::string source(int group, int i) {
    return "127.0." + std::to_string(group) + "." + std::to_string(i + 1);
}

class TwoServersTest : public ::testing::Test {
  protected:
    // Starts server number i on the store's database; its port.
    int start(int i, const std::string& uri) {
        const std::string portFile = data.file("port" + std::to_string(i));
        servers[i] = std::make_unique<ChildProcess>(
            std::vector<std::string>{DEEPSHOT_SERVER_BINARY, "serve", "--db", uri, "--listen",
                                     "127.0.0.1:0", "--port-file", portFile},
            data.file("server" + std::to_string(i) + ".out"));
        for (int wait = 0; wait < 2000 && servers[i]->running(); ++wait) {
            if (int port = std::atoi(readFile(portFile).c_str()); port > 0) return port;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }

    // Runs count requests at once, request i on server i % 2; how many got each reply.
    std::map<std::string, int> acrossBoth(int count,
                                          const std::function<std::string(int)>& request) {
        std::map<std::string, int> replies;
        std::mutex mutex;
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([&, i] {
                std::string reply = request(i);
                std::lock_guard<std::mutex> lock(mutex);
                ++replies[reply];
            });
        }
        for (auto& t : threads) t.join();
        return replies;
    }

    deepshot::test::TempDataDir data;
    std::unique_ptr<ChildProcess> servers[2];
    int ports[2] = {0, 0};
};

TEST_F(TwoServersTest, CodesLocksAndRegistrationsHoldAcrossTwoServersAndAKill) {
    DEEPSHOT_OPEN_TEST_STORE(t, "postgresql");
    server::Store& db = t->store();
    const std::string hash =
        server::PasswordHasher(server::PasswordHasher::minimum()).hash("secret12");
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(db.createAccount("player" + std::to_string(i), hash, 0));
    ASSERT_TRUE(db.addCode({"ONCE", 777, 1, std::nullopt}));
    for (int i = 0; i < 2; ++i) {
        ports[i] = start(i, t->uri());
        ASSERT_GT(ports[i], 0) << readFile(data.file("server" + std::to_string(i) + ".out"));
    }

    // A single-use code, asked for by twenty accounts at once on both servers.
    auto redeemed = acrossBoth(20, [&](int i) {
        return post(ports[i % 2], source(1, i), "/google/v1/gift.php",
                    "code=ONCE&userid=player" + std::to_string(i) + "&userpwd=secret12");
    });
    EXPECT_EQ(redeemed, (std::map<std::string, int>{{"777", 1}, {"error", 19}}));
    EXPECT_EQ(db.redemptions("ONCE").size(), 1u);
    EXPECT_EQ(db.codes()[0].usesLeft, 0);

    // Thirty wrong guesses at one id: five are checked, whichever server takes them.
    auto guessed = acrossBoth(30, [&](int i) {
        return post(ports[i % 2], source(2, i), "/tarnu/guge/get_acount.php",
                    "userid=player0&userpwd=wrong123");
    });
    EXPECT_EQ(guessed, (std::map<std::string, int>{{"2", 5}, {"3", 25}}));
    EXPECT_EQ(post(ports[0], source(3, 0), "/tarnu/guge/get_acount.php",
                   "userid=player0&userpwd=secret12"),
              "3")
        << "locked on both";

    // Registrations on both while server 1 is killed: every one acknowledged is kept.
    std::atomic<int> answered{0};
    std::mutex mutex;
    std::vector<std::string> acknowledged;
    std::vector<std::thread> threads;
    for (int i = 0; i < 40; ++i) {
        threads.emplace_back([&, i] {
            const std::string id = "fresh" + std::to_string(100 + i);
            std::string reply = post(ports[i % 2], source(4, i), "/tarnu/guge/zhuce.php",
                                     "userid=" + id + "&userpwd=secret12");
            ++answered;
            std::lock_guard<std::mutex> lock(mutex);
            if (reply == "0") acknowledged.push_back(id);
        });
    }
    while (answered < 8) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    servers[1]->signal(SIGKILL);
    for (auto& th : threads) th.join();
    EXPECT_GE(acknowledged.size(), 20u) << "server 0 answers all of its own";
    for (const std::string& id : acknowledged) EXPECT_TRUE(db.account(id).has_value()) << id;
    EXPECT_EQ(post(ports[0], source(5, 0), "/tarnu/guge/get_acount.php",
                   "userid=" + acknowledged.front() + "&userpwd=secret12"),
              "{\"username\":\"" + acknowledged.front() + "\"}")
        << "server 0 goes on";
    servers[0]->signal(SIGTERM);
    EXPECT_EQ(servers[0]->wait(20), 0) << readFile(data.file("server0.out"));
}

}  // namespace

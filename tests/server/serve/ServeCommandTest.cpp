/*
 * Runs the real server binary as a child process and judges it from outside: by its port file,
 * HTTP replies, access log, output and exit status. A test builds the command line with serve()
 * and starts it, then waitForPort() polls the port file, because listening on port 0 leaves the
 * choice of port to the system. Requests go through the game's own HTTP client in gameGet(), or
 * over a raw socket where the timing of the bytes matters. Command lines that must be refused run
 * to their end instead.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/ChildProcess.h"
#include "support/GameFixture.h"
#include "support/SelfSignedCertificate.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"
#include "tide/services/HttpResponse.h"
#include "tide/services/Settings.h"

namespace {

using deepshot::test::ChildProcess;
using deepshot::test::readFile;

// The port the server wrote, or 0 when it wrote none within the time.
int waitForPort(const std::string& file, ChildProcess& server, double seconds = 20) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // A server that exits early ends the wait at once, so a failed start does not cost the full
    // time.
    while (std::chrono::steady_clock::now() < limit && server.running()) {
        // A file that is not there yet reads as an empty string, which atoi turns into 0, so the
        // polling goes on.
        int port = std::atoi(readFile(file).c_str());
        if (port > 0) return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

class ServeCommandTest : public GameTest {
  protected:
    // Settings is shared by the whole process; without the reset a server address or CA file set
    // here would reach the next test.
    ~ServeCommandTest() override { tide::Settings::getInstance()->reset(); }

    std::vector<std::string> serve(std::vector<std::string> extra) {
        std::vector<std::string> argv = {DEEPSHOT_SERVER_BINARY,
                                         "serve",
                                         "--db",
                                         "sqlite:" + data.file("server.sqlite"),
                                         "--port-file",
                                         data.file("port")};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }

    // One GET through the game's HTTP client; whether it succeeded, and its body.
    bool gameGet(const std::string& path, std::string* body) {
        bool done = false, ok = false;
        auto* request = tide::HttpRequest::create();
        request->setServerPath("game_data_server", path);
        request->setRequestType(tide::HttpRequest::Type::GET);
        // A null response counts as a failure, and the body is written on success only, so a
        // failed call leaves the caller's string as it was.
        request->setResponseCallback([&](tide::HttpClient*, tide::HttpResponse* response) {
            done = true;
            ok = response && response->isSucceed();
            if (ok)
                body->assign(response->getResponseData()->begin(),
                             response->getResponseData()->end());
        });
        tide::HttpClient::getInstance()->send(request);
        // The client hands responses to the frame loop, so without step() the callback would not
        // run. The sleeps bound the wait at about 5 seconds.
        for (int i = 0; i < 1000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            driver.step();
        }
        return ok;
    }
};

TEST_F(ServeCommandTest, TheGameTrustsASelfSignedServerThroughItsCaFileOnly) {
    deepshot::test::SelfSignedCertificate cert(data.path());
    ChildProcess server(serve({"--listen", "127.0.0.1:0", "--tls-cert", cert.certFile, "--tls-key",
                               cert.keyFile, "--access-log", data.file("access.log")}),
                        data.file("server.out"));
    const int port = waitForPort(data.file("port"), server);
    ASSERT_GT(port, 0) << readFile(data.file("server.out"));
    auto* settings = tide::Settings::getInstance();
    settings->set("game_data_server", "https://127.0.0.1:" + std::to_string(port));

    // The same path is asked for before and after the CA file is set, so the later success can
    // only come from that setting.
    std::string body;
    EXPECT_FALSE(gameGet("/yuenan/melq/gugeeng/v1.0.0/time.php", &body))
        << "without the CA file the certificate is not trusted";
    settings->set("server_ca_file", cert.certFile);
    ASSERT_TRUE(gameGet("/yuenan/melq/gugeeng/v1.0.0/time.php?secret=1", &body));
    EXPECT_GT(std::atoll(body.c_str()), 1700000000LL) << body;
    // atoll stops at the first character that is not a digit, so trailing text would pass the
    // check above; this one allows digits only.
    EXPECT_EQ(body.find_first_not_of("0123456789"), std::string::npos) << body;

    // The log is read after the exit, when the server has finished writing. Status 0 also shows
    // that SIGTERM was handled, since dying from it would give 128 + 15 = 143.
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(20), 0) << readFile(data.file("server.out"));
    const std::string log = readFile(data.file("access.log"));
    EXPECT_NE(log.find(" GET /yuenan/melq/gugeeng/v1.0.0/time.php 200"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << "the query is not logged";
}

TEST_F(ServeCommandTest, SigtermAnswersTheRequestInFlightBeforeStopping) {
    ChildProcess server(serve({"--listen", "127.0.0.1:0"}), data.file("server.out"));
    const int port = waitForPort(data.file("port"), server);
    ASSERT_GT(port, 0) << readFile(data.file("server.out"));

    // A registration whose body is still arriving when the signal comes.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    const std::string body = "userid=player1&userpwd=secret12";
    const std::string head =
        "POST /tarnu/guge/zhuce.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n";
    // The head announces 31 bytes but only the first 10, "userid=pla", go out now, so the server
    // has to wait for the other 21.
    const std::string first = head + body.substr(0, 10);
    ASSERT_EQ(write(fd, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // The first pause lets the server take up the partial request, the second lets it act on the
    // signal before the rest arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.signal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string rest = body.substr(10);
    ASSERT_EQ(write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    std::string reply;
    char buffer[512];
    // The loop ends when the server closes the connection, so the reply is collected whole even if
    // it comes in pieces.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
    close(fd);
    EXPECT_EQ(reply.substr(0, 15), "HTTP/1.1 200 OK") << reply;
    EXPECT_EQ(reply.substr(reply.size() - 1), "0") << "registered: " << reply;
    EXPECT_EQ(server.wait(20), 0) << readFile(data.file("server.out"));
}

TEST_F(ServeCommandTest, PlainHttpAwayFromLoopbackExitsBeforeBinding) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--listen", "0.0.0.0:0"}, "loopback"},
        {{"--listen", "127.0.0.1:0", "--tls-cert", "x.pem"}, "go together"},
        {{"--listen", "127.0.0.1"}, "HOST:PORT"},
        {{"--listen", "127.0.0.1:0", "--tls-cert", "/nonexistent.pem", "--tls-key",
          "/nonexistent.key"},
         "certificate"},
        {{"--listen", "127.0.0.1:0", "--colour", "blue"}, "unknown option"},
    };
    // The cases share one data directory, so a port file written by any of them would also fail
    // the later ones.
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(ChildProcess::run(serve(c.args), &output), 2) << c.says;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        EXPECT_EQ(access(data.file("port").c_str(), F_OK), -1) << "nothing was bound";
    }
}

}  // namespace

/*
 * Runs the built server binary as a child process and checks behaviour that needs a whole process:
 * TLS trust and cipher choice, signals, log reopening, slow clients and exit statuses. All tests
 * but the last listen on port 0, learn the real port from the port file through waitForPort, and
 * talk to the server by raw socket, OpenSSL, httplib or the game's own client. They then send
 * SIGTERM and expect exit status 0. The last test expects bad command lines to exit with status 2
 * before a port file appears.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>
#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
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
    // Checking that the server still runs ends the wait at once when it exits during startup,
    // instead of using up the full time.
    while (std::chrono::steady_clock::now() < limit && server.running()) {
        int port = std::atoi(readFile(file).c_str());
        if (port > 0) return port;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
}

// Returns a connected descriptor that the caller must close, or -1 with nothing left open.
int connectLoopback(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The cipher a TLS handshake with the loopback port settles on when the client offers only
// ciphers (TLS 1.2 and below) up to maxVersion; empty when the server refuses them all.
std::string negotiatedCipher(int port, const char* ciphers, int maxVersion = TLS1_2_VERSION) {
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> ctx(SSL_CTX_new(TLS_client_method()),
                                                          SSL_CTX_free);
    // At a higher level OpenSSL could hold back old ciphers or protocols on the client side, and
    // an empty result would then say nothing about the server.
    SSL_CTX_set_security_level(ctx.get(), 0);  // the client offers what it is told to
    SSL_CTX_set_min_proto_version(ctx.get(), TLS1_VERSION);
    SSL_CTX_set_max_proto_version(ctx.get(), maxVersion);
    // The list governs TLS 1.2 and below only; TLS 1.3 suites are configured separately. The
    // distinct text keeps a list the client cannot use from passing as a refusal by the server,
    // which is "".
    if (SSL_CTX_set_cipher_list(ctx.get(), ciphers) != 1) return "<client refuses the list>";
    int fd = connectLoopback(port);
    if (fd < 0) return "<no connection>";
    std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(ctx.get()), SSL_free);
    SSL_set_fd(ssl.get(), fd);
    std::string cipher;
    // The context keeps OpenSSL's default client mode, which does not abort on an unverified
    // certificate, so a self-signed one does not make the handshake fail.
    if (SSL_connect(ssl.get()) == 1) {
        cipher = SSL_get_cipher_name(ssl.get());
        SSL_shutdown(ssl.get());
    }
    // SSL_set_fd does not hand over ownership, so SSL_free leaves the descriptor open and it is
    // closed here on both outcomes.
    close(fd);
    return cipher;
}

// The first line a command prints.
std::string firstLineOf(const std::string& command) {
    // Stays empty when the command cannot start or prints nothing; a line longer than 511
    // characters is cut.
    std::string line;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        if (fgets(buffer, sizeof buffer, p)) line = buffer;
        pclose(p);
    }
    return line;
}

class ServeCommandTest : public GameTest {
  protected:
    // Runs even when an ASSERT leaves the test early, so the server address and CA file set in the
    // singleton do not reach later tests.
    ~ServeCommandTest() override { tide::Settings::getInstance()->reset(); }

    // Returns the full command line, with extra after the common options. The port file has one
    // fixed name per fixture, so a test that starts a second server must remove it first.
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
        request->setResponseCallback([&](tide::HttpClient*, tide::HttpResponse* response) {
            done = true;
            ok = response && response->isSucceed();
            // On failure body keeps its earlier content, so callers must check the result before
            // reading it.
            if (ok)
                body->assign(response->getResponseData()->begin(),
                             response->getResponseData()->end());
        });
        tide::HttpClient::getInstance()->send(request);
        // Steps the driver so the response can be delivered, for up to 1000 rounds of 5 ms, at
        // least five seconds. After that ok is still false and the request counts as failed.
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

    std::string body;
    // This has to come before the CA file is set: the failure shows that the later success is due
    // to that file.
    EXPECT_FALSE(gameGet("/yuenan/melq/gugeeng/v1.0.0/time.php", &body))
        << "without the CA file the certificate is not trusted";
    settings->set("server_ca_file", cert.certFile);
    // The query exists only so that its text can be searched for in the access log.
    ASSERT_TRUE(gameGet("/yuenan/melq/gugeeng/v1.0.0/time.php?secret=1", &body));
    EXPECT_GT(std::atoll(body.c_str()), 1700000000LL) << body;
    // atoll stops at the first character that is not a digit, so this check is what rules out text
    // after the number.
    EXPECT_EQ(body.find_first_not_of("0123456789"), std::string::npos) << body;

    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(20), 0) << readFile(data.file("server.out"));
    // Read only after the process has exited, when it can write no more lines.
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
    // Content-Length announces 31 bytes but only the first 10, "userid=pla", go out now, so the
    // server has to keep waiting for the other 21.
    const std::string first = head + body.substr(0, 10);
    ASSERT_EQ(write(fd, first.data(), first.size()), static_cast<ssize_t>(first.size()));
    // The pause gives the server time to begin reading the request, so that the signal finds it in
    // flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.signal(SIGTERM);
    // Leaves time for the signal to take effect while the body is still incomplete; sending the
    // rest at once could let the request finish before the stop begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const std::string rest = body.substr(10);
    ASSERT_EQ(write(fd, rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    std::string reply;
    char buffer[512];
    // Reads until the server closes the connection, so the reply is complete when its last byte is
    // checked.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) reply.append(buffer, n);
    close(fd);
    EXPECT_EQ(reply.substr(0, 15), "HTTP/1.1 200 OK") << reply;
    EXPECT_EQ(reply.substr(reply.size() - 1), "0") << "registered: " << reply;
    EXPECT_EQ(server.wait(20), 0) << readFile(data.file("server.out"));
}

TEST_F(ServeCommandTest, TlsOffersForwardSecrecyWithAeadCiphersInTheServersOrder) {
    using Key = deepshot::test::SelfSignedCertificate::Key;
    // ECDHE-RSA and ECDHE-ECDSA suites each need a certificate with the matching key type, so both
    // kinds are served in turn.
    for (Key kind : {Key::Rsa, Key::P256}) {
        const char* name = kind == Key::Rsa ? "RSA" : "ECDSA";
        deepshot::test::SelfSignedCertificate cert(data.path(), kind);
        ChildProcess server(serve({"--listen", "127.0.0.1:0", "--tls-cert", cert.certFile,
                                   "--tls-key", cert.keyFile}),
                            data.file("server.out"));
        const int port = waitForPort(data.file("port"), server);
        ASSERT_GT(port, 0) << readFile(data.file("server.out"));
        struct Case {
            const char* what;
            const char* offered;
            int maxVersion;
            std::string chosen;
        };
        // The TLS 1.2 offers with ECDHE name RSA and ECDSA variants, so one table fits both
        // certificates. In the order case the client puts AES256 first and AES128 last; getting
        // AES128 proves that the server's preference wins. The TLS 1.3 suite name has no key type,
        // so it is the same for both.
        const Case cases[] = {
            {"static RSA key exchange", "AES128-GCM-SHA256:AES256-GCM-SHA384:AES128-SHA",
             TLS1_2_VERSION, ""},
            {"CBC with ECDHE",
             "ECDHE-RSA-AES128-SHA:ECDHE-ECDSA-AES128-SHA:ECDHE-RSA-AES256-SHA384:"
             "ECDHE-ECDSA-AES256-SHA384",
             TLS1_2_VERSION, ""},
            {"TLS 1.1", "ALL", TLS1_1_VERSION, ""},
            {"the client's order is not the server's",
             "ECDHE-RSA-AES256-GCM-SHA384:ECDHE-ECDSA-AES256-GCM-SHA384:"
             "ECDHE-RSA-CHACHA20-POLY1305:ECDHE-ECDSA-CHACHA20-POLY1305:"
             "ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES128-GCM-SHA256",
             TLS1_2_VERSION, std::string("ECDHE-") + name + "-AES128-GCM-SHA256"},
            {"TLS 1.3", "ALL", TLS1_3_VERSION, "TLS_AES_256_GCM_SHA384"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(negotiatedCipher(port, c.offered, c.maxVersion), c.chosen)
                << name << ": " << c.what;
        server.signal(SIGTERM);
        EXPECT_EQ(server.wait(20), 0) << readFile(data.file("server.out"));
        // Otherwise the next round's waitForPort would read the port of the server that has just
        // stopped.
        std::remove(data.file("port").c_str());
    }
}

TEST_F(ServeCommandTest, ListensWithTheSystemsBacklogAndReopensItsLogOnSighup) {
    const std::string log = data.file("access.log");
    ChildProcess server(serve({"--listen", "127.0.0.1:0", "--access-log", log}),
                        data.file("server.out"));
    const int port = waitForPort(data.file("port"), server);
    ASSERT_GT(port, 0) << readFile(data.file("server.out"));

    // A listening socket's send queue column is its backlog.
    const std::string listening =
        firstLineOf("ss -Hltn 'sport = :" + std::to_string(port) + "' 2>/dev/null");
    ASSERT_FALSE(listening.empty()) << "ss (iproute2) is missing";
    char state[32] = {};
    long queued = -1, backlog = -1;
    // %31s leaves room in state for the terminating zero. The columns read are the state, the
    // receive queue and the send queue.
    ASSERT_EQ(std::sscanf(listening.c_str(), "%31s %ld %ld", state, &queued, &backlog), 3)
        << listening;
    // The kernel caps a listen backlog at somaxconn, so equality means the server asked for at
    // least that much.
    EXPECT_EQ(backlog, std::atol(readFile("/proc/sys/net/core/somaxconn").c_str())) << listening;

    std::string body;
    tide::Settings::getInstance()->set("game_data_server",
                                       "http://127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(gameGet("/yuenan/melq/gugeeng/v1.0.0/time.php", &body));
    // Renaming does not affect a descriptor that is already open: until it reopens the log, the
    // server goes on writing to the renamed file.
    ASSERT_EQ(std::rename(log.c_str(), (log + ".1").c_str()), 0);
    server.signal(SIGHUP);
    // The new file appearing is the sign that the signal was handled, awaited for about 20
    // seconds. The second request must not go out earlier, or its line could land in the old log.
    for (int i = 0; i < 2000 && access(log.c_str(), F_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(access(log.c_str(), F_OK), 0) << "no new log after SIGHUP";
    ASSERT_TRUE(gameGet("/yuenan/melq/gugeeng/v1.0.0/denglu_flag.php", &body));
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(20), 0) << readFile(data.file("server.out"));
    const std::string before = readFile(log + ".1"), after = readFile(log);
    EXPECT_NE(before.find("/time.php 200"), std::string::npos) << before;
    EXPECT_EQ(before.find("denglu_flag"), std::string::npos) << before;
    EXPECT_NE(after.find("/denglu_flag.php 200"), std::string::npos) << after;
    EXPECT_EQ(after.find("time.php"), std::string::npos) << after;
}

TEST_F(ServeCommandTest, AClientThatNeverFinishesItsRequestCannotHoldTheStop) {
    ChildProcess server(serve({"--listen", "127.0.0.1:0"}), data.file("server.out"));
    const int port = waitForPort(data.file("port"), server);
    ASSERT_GT(port, 0) << readFile(data.file("server.out"));
    // A header byte every half second, each well within the server's read time limit, for at
    // most a minute.
    std::atomic<bool> done{false};
    std::thread slow([&] {
        int fd = connectLoopback(port);
        if (fd < 0) return;
        const std::string start = "GET / HTTP/1.1\r\nX-Slow: ";
        bool ok = write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size());
        for (int i = 0; ok && i < 120 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ok = write(fd, "x", 1) == 1;
        }
        close(fd);
    });
    // Gives the slow client time to connect and send its unfinished header before the stop begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    server.signal(SIGTERM);
    // The client would go on for about 60 seconds, so an exit within 30 cannot come from it
    // finishing by itself.
    const int status = server.wait(30);
    // Set before the join, which would otherwise last until the client had sent all its bytes.
    done = true;
    slow.join();
    EXPECT_EQ(status, 0) << readFile(data.file("server.out"));
    // The message shows that the server took the path that closes open connections.
    EXPECT_NE(readFile(data.file("server.out")).find("closing the connections still open"),
              std::string::npos);
}

TEST_F(ServeCommandTest, TwentySlowClientsLeaveTheServerAnsweringOthers) {
    ChildProcess server(serve({"--listen", "127.0.0.1:0"}), data.file("server.out"));
    const int port = waitForPort(data.file("port"), server);
    ASSERT_GT(port, 0) << readFile(data.file("server.out"));
    // Each sends a header byte every half second (within the read time limit) for at most 30 s.
    std::atomic<bool> done{false};
    // Counts clients that have connected; the probe waits until all twenty have, so it cannot slip
    // in ahead of them.
    std::atomic<int> connected{0};
    std::vector<std::thread> slow;
    for (int c = 0; c < 20; ++c) {
        slow.emplace_back([&] {
            int fd = connectLoopback(port);
            if (fd < 0) return;
            ++connected;
            const std::string start = "GET / HTTP/1.1\r\nX-Slow: ";
            bool ok = write(fd, start.data(), start.size()) == static_cast<ssize_t>(start.size());
            for (int i = 0; ok && i < 60 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                ok = write(fd, "x", 1) == 1;
            }
            close(fd);
        });
    }
    while (connected < 20) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Lets the last clients send the start of their requests, so the server is holding twenty
    // unfinished ones when the probe arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    httplib::Client probe("127.0.0.1", port);
    // Ten seconds is well short of the 30 for which the slow clients keep sending, so an answer
    // cannot be owed to their finishing.
    probe.set_read_timeout(10, 0);
    auto reply = probe.Get("/yuenan/melq/gugeeng/v1.0.0/time.php");
    // The threads are stopped and joined before the ASSERT below, because returning from the test
    // with a joinable std::thread would terminate the whole program.
    done = true;
    for (auto& t : slow) t.join();
    ASSERT_TRUE(reply) << "no answer while the slow clients held their connections";
    EXPECT_EQ(reply->status, 200);
    server.signal(SIGTERM);
    EXPECT_EQ(server.wait(30), 0);
}

TEST_F(ServeCommandTest, PlainHttpAwayFromLoopbackExitsBeforeBinding) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each row must fail with its own message: no TLS away from loopback, a certificate without a
    // key, an address without a port, unreadable certificate files and an unknown option.
    const Case cases[] = {
        {{"--listen", "0.0.0.0:0"}, "loopback"},
        {{"--listen", "127.0.0.1:0", "--tls-cert", "x.pem"}, "go together"},
        {{"--listen", "127.0.0.1"}, "HOST:PORT"},
        {{"--listen", "127.0.0.1:0", "--tls-cert", "/nonexistent.pem", "--tls-key",
          "/nonexistent.key"},
         "certificate"},
        {{"--listen", "127.0.0.1:0", "--colour", "blue"}, "unknown option"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(ChildProcess::run(serve(c.args), &output), 2) << c.says;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        // No server in this test gets as far as writing the port file, so its absence after each
        // run is meaningful.
        EXPECT_EQ(access(data.file("port").c_str(), F_OK), -1) << "nothing was bound";
    }
}

}  // namespace

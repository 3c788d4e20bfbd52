/*
 * Runs HttpClient against small servers on loopback addresses and checks what reaches the
 * callback, the servers and the log. A test fills an HttpRequest, hands it to send() and steps
 * headless frames until the callback has copied the response into an Outcome, which is then
 * compared with the expected result. send() returns before the callback runs, so the frames have
 * to be stepped for a result to arrive. Server addresses, time-out and CA file go through the
 * shared Settings, which the fixture resets after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/RawHttpServer.h"
#include "support/SelfSignedCertificate.h"
#include "support/StepUntil.h"
#include "support/TempDataDir.h"
#include "tide/backend/headless/HeadlessDriver.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/core/Director.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"
#include "tide/services/HttpResponse.h"
#include "tide/services/Settings.h"

using deepshot::test::LoopbackHttpServer;
using namespace tide;

namespace {

// What a callback saw, copied out of the response.
struct Outcome {
    // The frame loops wait for this flag; until it is set the other fields still hold their
    // defaults and say nothing about the request.
    bool called = false;
    bool onMainThread = false;
    unsigned frame = 0;  // the frame the callback ran in
    bool succeed = false;
    // Starts at -1 because 0 is a real result here: it is what a request reports when no HTTP
    // status was received, as after a refused connection.
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    // Kept only to compare its identity with the request that was sent.
    HttpRequest* request = nullptr;
};

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogSink([](const std::string&) {});
        // This base ends in a slash and the game data base below does not, while the paths given
        // to setServerPath start with one. The routes match exact paths, so both tests that use
        // these settings also check that base and path join with a single slash.
        Settings::getInstance()->set(Settings::kAccountServer, server.baseUrl() + "/");
        Settings::getInstance()->set(Settings::kGameDataServer, server.baseUrl());
        server.server().Get("/yuenan/melq/gugeeng/v1.0.0/time.php",
                            [](const httplib::Request&, httplib::Response& res) {
                                res.set_content("1766455200", "text/plain");
                            });
        server.server().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.server().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock<std::mutex> lock(slowMutex);
            // Holds the reply back until TearDown sets the flag, or for 5 s at the longest, so
            // that a client time-out of 1 s is sure to expire first.
            slowCv.wait_for(lock, std::chrono::seconds(5), [this] { return released; });
            res.set_content("late", "text/plain");
        });
    }
    void TearDown() override {
        {
            // The flag changes under the mutex the handler waits with. Without the lock the change
            // and the notify could fall between the handler's check and its sleep, and the handler
            // would then sleep out its full 5 s.
            std::lock_guard<std::mutex> lock(slowMutex);
            released = true;
        }
        slowCv.notify_all();
        // The settings are shared by the whole process, so a server address or a 1 s time-out left
        // behind would leak into the next test.
        Settings::getInstance()->reset();
        setLogSink(nullptr);
    }

    // The callback keeps a reference to `out`, so the Outcome must outlive the request: declare it
    // before the request and step frames until it is called. The type is left at its default,
    // which the redirect tests rely on as GET.
    HttpRequest* makeRequest(Outcome& out, const std::string& tag) {
        HttpRequest* request = HttpRequest::create();
        request->setTag(tag);
        // Taken here, on the test's own thread, and captured by value, so the callback can compare
        // it with the thread it runs on.
        const auto mainThread = std::this_thread::get_id();
        request->setResponseCallback([&out, mainThread](HttpClient* client, HttpResponse* r) {
            out.called = true;
            out.frame = tide::Director::getInstance()->getTotalFrames();
            out.onMainThread =
                std::this_thread::get_id() == mainThread && client == HttpClient::getInstance();
            out.succeed = r->isSucceed();
            out.code = r->getResponseCode();
            // Copied by iterators and not as a C string, so zero bytes in a reply survive.
            out.body.assign(r->getResponseData()->begin(), r->getResponseData()->end());
            out.error = r->getErrorBuffer();
            out.tag = r->getHttpRequest()->getTag();
            out.request = r->getHttpRequest();
        });
        return request;
    }

    // Headless frames until `done` or a generous limit; the transfers need real time.
    void runFramesUntil(const std::function<bool()>& done) {
        // Reaching the limit does not by itself show what went wrong, which is why the tests check
        // `called` after the loop before they look at the rest of the Outcome.
        stepUntil(driver, done, std::chrono::seconds(15), std::chrono::milliseconds(2));
    }
    unsigned frame() const { return driver.director()->getTotalFrames(); }

    HeadlessDriver driver;
    AutoreleasePool pool;
    LoopbackHttpServer server;
    std::mutex slowMutex;
    std::condition_variable slowCv;
    bool released = false;
};

}  // namespace

TEST_F(HttpClientTest, GetOnAConfiguredServerCompletesOnTheMainThread) {
    Outcome out;
    HttpRequest* request = makeRequest(out, "time");
    request->setServerPath(Settings::kGameDataServer, "/yuenan/melq/gugeeng/v1.0.0/time.php");
    request->setRequestType(HttpRequest::Type::GET);
    const unsigned sentInFrame = frame();
    HttpClient::getInstance()->send(request);
    EXPECT_FALSE(out.called);
    runFramesUntil([&] { return out.called; });
    ASSERT_TRUE(out.called);
    EXPECT_TRUE(out.onMainThread);
    // Strictly greater: the result has to come in a later frame than the one that sent the
    // request, so a caller can finish its own set-up after send() without being called back in the
    // middle of it.
    EXPECT_GT(out.frame, sentInFrame);
    EXPECT_TRUE(out.succeed) << out.error;
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, "1766455200");
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.tag, "time");
    EXPECT_EQ(out.request, request);
    // Once the callback has run, the finished request must no longer be counted as pending.
    EXPECT_EQ(HttpClient::getInstance()->pendingRequests(), 0u);
}

TEST_F(HttpClientTest, PostCarriesHeadersAndTheBodyExactly) {
    std::string seenBody, seenHeader, seenType;
    server.server().Post("/tarnu/guge/get_acount.php",
                         [&](const httplib::Request& req, httplib::Response& res) {
                             seenBody = req.body;
                             seenHeader = req.get_header_value("X-Device");
                             seenType = req.get_header_value("Content-Type");
                             res.set_content("{\"user_id\":\"fisher01\"}", "application/json");
                         });
    // A password with '&' and '=' stays one field once encoded.
    std::string body = HttpRequest::formEncode({{"userid", "fisher01"}, {"userpwd", "a&b=c d"}});
    // '&' becomes %26, '=' becomes %3D and the space becomes %20, not '+'. Left raw, "a&b=c d"
    // would reach the server as userpwd=a and a second field b.
    EXPECT_EQ(body, "userid=fisher01&userpwd=a%26b%3Dc%20d");
    body.push_back('\0');  // the body is bytes, not a C string
    body += "tail";

    Outcome out;
    HttpRequest* request = makeRequest(out, "POST test");
    request->setServerPath(Settings::kAccountServer, "/tarnu/guge/get_acount.php");
    request->setRequestType(HttpRequest::Type::POST);
    request->setHeaders(
        {"X-Device: quzdetarnu", "Content-Type: application/x-www-form-urlencoded"});
    // The size is passed along because the body now holds a zero byte: it is 42 bytes long (37
    // encoded, the zero, then "tail"), while strlen would stop at 37.
    request->setRequestData(body.data(), body.size());
    HttpClient::getInstance()->send(request);
    runFramesUntil([&] { return out.called; });
    ASSERT_TRUE(out.called);
    EXPECT_TRUE(out.onMainThread);
    EXPECT_TRUE(out.succeed) << out.error;
    EXPECT_EQ(out.body, "{\"user_id\":\"fisher01\"}");
    // Compares all 42 bytes, so both a body cut at the zero byte and one with something appended
    // would show.
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenHeader, "quzdetarnu");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, ServerErrorsRefusalsAndTimeOutsFailWithTheirReason) {
    Settings::getInstance()->set(Settings::kHttpTimeoutSeconds, "1");
    // Three kinds of failure: a full reply with an error status keeps its code and body, while a
    // refused connection and a time-out have neither and report code 0. "onnect" leaves out the
    // first letter so that either capitalisation matches.
    struct Case {
        std::string url;
        long code;
        std::string body;
        std::string errorPart;
    } cases[] = {
        {server.baseUrl() + "/broken", 500, "oops", "500"},
        {"http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/x", 0, "",
         "onnect"},
        {server.baseUrl() + "/slow", 0, "", "timed out"},
    };
    // Declared outside the sending loop, since all three callbacks write here long after their own
    // pass of the loop has ended.
    Outcome outs[3];
    auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) {  // all at once: one slow reply must not hold up the others
        HttpRequest* request = makeRequest(outs[i], "case");
        request->setUrl(cases[i].url);
        HttpClient::getInstance()->send(request);
    }
    runFramesUntil([&] { return outs[0].called && outs[1].called && outs[2].called; });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].url);
        ASSERT_TRUE(outs[i].called);
        EXPECT_TRUE(outs[i].onMainThread);
        EXPECT_FALSE(outs[i].succeed);
        EXPECT_EQ(outs[i].code, cases[i].code);
        EXPECT_EQ(outs[i].body, cases[i].body);
        EXPECT_NE(outs[i].error.find(cases[i].errorPart), std::string::npos) << outs[i].error;
    }
    // The time-out came from the settings (1 s), not from the server's 5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
}

TEST_F(HttpClientTest, UnsendableRequestsFailAtOnceInTheNextFrame) {
    Settings::getInstance()->set(Settings::kWebShopServer, "");
    struct Case {
        // Each case spoils the request in its own way after makeRequest has set the tag and
        // callback, so the rest of the loop stays the same for all of them.
        std::function<void(HttpRequest*)> setUp;
        std::string errorPart;
    } cases[] = {
        {[](HttpRequest* r) { r->setServerPath(Settings::kWebShopServer, "/pay.php"); },
         "web_shop_server"},
        {[](HttpRequest* r) { r->setUrl("file:///etc/passwd"); }, "not an http"},
        {[](HttpRequest* r) { r->setUrl("/relative/only"); }, "not an http"},
        {[this](HttpRequest* r) {
             r->setUrl(server.baseUrl() + "/broken");
             r->setHeaders({"X-Evil: a\r\nX-Injected: b"});
         },
         "line break"},
        // A lone CR or LF splits a header as well as the pair does.
        {[this](HttpRequest* r) {
             r->setUrl(server.baseUrl() + "/broken");
             r->setHeaders({"X-Fine: 1", "X-Evil: a\rX-Injected: b"});
         },
         "line break"},
        {[this](HttpRequest* r) {
             r->setUrl(server.baseUrl() + "/broken");
             r->setHeaders({"X-Evil: a\nX-Injected: b"});
         },
         "line break"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.errorPart);
        Outcome out;
        HttpRequest* request = makeRequest(out, "bad");
        c.setUp(request);
        HttpClient::getInstance()->send(request);
        // Even a request that can be refused on the spot is not reported from inside send(); the
        // callers get one order of events for success and failure alike.
        EXPECT_FALSE(out.called);
        driver.step();  // one frame, no network
        ASSERT_TRUE(out.called);
        EXPECT_TRUE(out.onMainThread);
        EXPECT_FALSE(out.succeed);
        // The header cases aim at /broken, which is up and would answer 500. A code of 0 with the
        // "line break" message therefore shows that the request was refused before it was sent.
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
    }
}

// Following /hop/N to its end takes N redirects, so N equal to kMaxRedirects is the last value
// that succeeds. One more uses up the limit at /hop/1, whose own redirect is then refused.
TEST_F(HttpClientTest, GetFollowsRedirectsUpToTheLimitAndAFinalRedirectFails) {
    // /hop/N redirects to /hop/N-1; /hop/0 answers.
    server.server().Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int n = std::stoi(req.matches[1]);
        if (n == 0) {
            res.set_content("arrived", "text/plain");
        } else {
            // Odd steps answer 302 and even ones 307, so a chain mixes both kinds. The chain that
            // is one too long stops at /hop/1, an odd step, which is why its expected code is 302.
            res.set_redirect("/hop/" + std::to_string(n - 1), n % 2 ? 302 : 307);
        }
    });
    server.server().Get("/nowhere", [](const httplib::Request&, httplib::Response& res) {
        res.status = 302;  // a redirect with no address to follow
        res.set_content("moved", "text/plain");
    });
    struct Case {
        std::string path;
        bool succeed;
        long code;
        std::string errorPart;
    } cases[] = {
        {"/hop/" + std::to_string(HttpClient::kMaxRedirects), true, 200, ""},
        {"/hop/" + std::to_string(HttpClient::kMaxRedirects + 1), false, 302, "edirect"},
        {"/nowhere", false, 302, "302"},
        {"/hop/0", true, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome out;
        HttpRequest* request = makeRequest(out, "hops");
        request->setUrl(server.baseUrl() + c.path);
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        EXPECT_EQ(out.succeed, c.succeed) << out.error;
        EXPECT_EQ(out.code, c.code);
        if (c.succeed) { EXPECT_EQ(out.body, "arrived"); }
        // An empty errorPart is found at position 0 of any string, so for the successful cases
        // this line checks nothing and `succeed` decides.
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
    }
}

TEST_F(HttpClientTest, APostFollowsNoRedirectToAnotherHostAndNoneLeavesHttp) {
    // The thief listens on another loopback host; the account server points there.
    deepshot::test::RawHttpServer thief(
        [](const std::string&) {
            return deepshot::test::RawHttpServer::Reply{
                deepshot::test::RawHttpServer::response("200 OK", "", "stolen")};
        },
        "127.0.0.2");
    const std::string elsewhere = thief.baseUrl() + "/collect";
    server.server().Post("/login", [&](const httplib::Request&, httplib::Response& res) {
        // 307 is the case that matters for a POST: it asks the client to repeat the same method
        // with the same body, so following it would hand the user id and password to the other
        // host.
        res.set_redirect(elsewhere, 307);
    });
    server.server().Get("/login", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(elsewhere, 307);
    });
    server.server().Get("/ftp", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("ftp://127.0.0.1/file", 302);
    });
    server.server().Get("/file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd", 301);
    });

    Outcome post;
    HttpRequest* request = makeRequest(post, "login");
    request->setUrl(server.baseUrl() + "/login");
    request->setRequestType(HttpRequest::Type::POST);
    request->setHeaders({"X-Device: quzdetarnu"});
    const std::string body = "userid=fisher01&userpwd=secret";
    request->setRequestData(body.data(), body.size());
    HttpClient::getInstance()->send(request);
    runFramesUntil([&] { return post.called; });
    ASSERT_TRUE(post.called);
    EXPECT_FALSE(post.succeed);
    // The redirect's own status is passed on to the caller, together with a message that says why
    // it went no further.
    EXPECT_EQ(post.code, 307);
    EXPECT_NE(post.error.find("follows no redirect"), std::string::npos) << post.error;
    EXPECT_TRUE(thief.requests().empty()) << "the body went to " << elsewhere;

    // The same redirect for a GET is followed: the other host is reachable.
    Outcome get;
    request = makeRequest(get, "get");
    request->setUrl(server.baseUrl() + "/login");
    HttpClient::getInstance()->send(request);
    runFramesUntil([&] { return get.called; });
    EXPECT_TRUE(get.succeed) << get.error;
    EXPECT_EQ(get.body, "stolen");
    // Exactly one request, the GET's. The check after the POST found none, so this count also
    // shows that the POST did not arrive late.
    EXPECT_EQ(thief.requests().size(), 1u);

    for (const char* path : {"/ftp", "/file"}) {
        SCOPED_TRACE(path);
        Outcome out;
        request = makeRequest(out, "scheme");
        request->setUrl(server.baseUrl() + path);
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        EXPECT_FALSE(out.succeed);
        // Only "not 200" is asked for, because the point is that no reply from the other scheme
        // passes as a success; the empty body below checks the same from the other side.
        EXPECT_NE(out.code, 200);
        EXPECT_TRUE(out.body.empty()) << "nothing was fetched from the other scheme";
    }
}

TEST_F(HttpClientTest, RepliesUpToTheCapArriveWholeAndOneByteMoreFails) {
    using deepshot::test::RawHttpServer;
    // The limit is inclusive: a body of exactly `cap` bytes succeeds and one of cap + 1 fails.
    // Both are tried with a plain body and with a chunked one, whose total is not announced in
    // advance and has to be counted as it arrives.
    const size_t cap = HttpClient::kMaxReplyBytes;
    // The chunked forms end with the chunk that crosses the cap, or lands on it.
    const auto chunked = [](size_t total) {
        std::string reply =
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        const size_t piece = 1024 * 1024 - 7;
        for (size_t sent = 0; sent < total;) {
            // The last chunk is cut to what remains, so the payload adds up to exactly `total`. A
            // full chunk holds 1048569 bytes, and as chunk sizes are written in hexadecimal its
            // size line reads "ffff9".
            const size_t n = std::min(piece, total - sent);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", n);
            reply += size;
            reply.append(n, 'z');
            reply += "\r\n";
            sent += n;
        }
        // The chunk of size zero ends the body properly; without it the reply would fail as
        // truncated and say nothing about the cap.
        return reply + "0\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::string reply;
        bool succeed;
    } cases[] = {
        {"exactly the cap", RawHttpServer::response("200 OK", "", std::string(cap, 'z')), true},
        {"one byte more", RawHttpServer::response("200 OK", "", std::string(cap + 1, 'z')), false},
        {"chunked to the cap", chunked(cap), true},
        {"chunked, one byte more", chunked(cap + 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawHttpServer raw([&](const std::string&) { return RawHttpServer::Reply{c.reply}; });
        Outcome out;
        HttpRequest* request = makeRequest(out, "big");
        request->setUrl(raw.baseUrl() + "/big");
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        EXPECT_EQ(out.succeed, c.succeed) << out.error;
        if (c.succeed) {
            // Counts payload only: the size lines and line ends of the chunked form must not be
            // part of the body.
            EXPECT_EQ(out.body.size(), cap);
        } else {
            // The part received before the cap was crossed is not handed over, so a caller cannot
            // mistake it for a whole reply.
            EXPECT_TRUE(out.body.empty());
            EXPECT_NE(out.error.find("larger than"), std::string::npos) << out.error;
        }
    }
}

// What a hostile or broken network does: each ends in a failure with one log line, in time.
TEST_F(HttpClientTest, BrokenRepliesFailWithOneLineAndNoHang) {
    using deepshot::test::RawHttpServer;
    Settings::getInstance()->set(Settings::kHttpTimeoutSeconds, "1");
    // The length is given because the data starts with a zero byte, at which a string built from a
    // plain C string would already end. The escape byte in the middle is there for the log check
    // at the end of the test.
    const std::string binary("\x00\xff\x13\x37garbage\x1b[2J\x00\x01", 16);
    // In the truncated case the second chunk announces hexadecimal 40, that is 64 bytes, and only
    // "abc" follows. In the last case 100 bytes are announced and 5 arrive. Both begin with a
    // valid 200, so the status alone must not count as success.
    struct Case {
        const char* what;
        RawHttpServer::Reply reply;
    } cases[] = {
        {"slower than the time-out", {RawHttpServer::response("200 OK", "", "late"), 2500}},
        {"connection reset", {"HTTP/1.1 200 OK\r\nContent-Len", 0, true}},
        {"binary garbage", {binary}},
        {"redirect to another scheme",
         {RawHttpServer::response("302 Found", "Location: gopher://127.0.0.1/x\r\n", "")}},
        {"truncated chunked body",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n40\r\nabc"}},
        {"body shorter than its length",
         {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nshort"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawHttpServer raw([&](const std::string&) { return c.reply; });
        deepshot::test::LogCapture log;
        Outcome out;
        HttpRequest* request = makeRequest(out, "probe");
        request->setUrl(raw.baseUrl() + "/x");
        const auto started = std::chrono::steady_clock::now();
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        // The time-out is 1 s, which leaves 1.5 s of slack for a busy machine and still catches a
        // request that waits for longer than its limit.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
        EXPECT_FALSE(out.succeed);
        EXPECT_FALSE(out.error.empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("http: probe failed: "), std::string::npos) << log.lines()[0];
        // An escape byte from the network could drive the terminal that shows the log, so it must
        // not be copied into the line.
        EXPECT_EQ(log.lines()[0].find('\x1b'), std::string::npos);
    }
}

namespace {

// An https server on 127.0.0.1 at a free port, answering until it goes out of scope.
class LoopbackHttpsServer {
  public:
    explicit LoopbackHttpsServer(const deepshot::test::SelfSignedCertificate& cert)
        : _server(cert.certFile.c_str(), cert.keyFile.c_str()) {
        _server.set_keep_alive_timeout(0);  // stopping waits for no idle connection
        // The port is bound here and not on the thread, so baseUrl() is right as soon as the
        // constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        // Thrown before the thread starts. The destructor does not run for a half-built object,
        // and a std::thread destroyed while still joinable would end the whole process.
        if (!_server.is_valid() || _port <= 0) throw std::runtime_error("no https server");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    ~LoopbackHttpsServer() {
        // stop() makes listen_after_bind return, which lets the join finish; the thread has to be
        // gone before _server is destroyed, since it runs inside it.
        _server.stop();
        _thread.join();
    }
    // The thread is already listening when a test gets hold of this, so register the handlers
    // before the first request is sent.
    httplib::SSLServer& server() { return _server; }
    std::string baseUrl() const { return "https://127.0.0.1:" + std::to_string(_port); }

  private:
    httplib::SSLServer _server;
    int _port = -1;
    std::thread _thread;
};

}  // namespace

// An https server trusted through server_ca_file: its redirects are followed only to https. A
// redirect down to plain http fails the request (the plain server never sees it), with one log
// line naming the refused redirect and not its address; one to another https server is followed.
TEST_F(HttpClientTest, FromHttpsOnlyHttpsRedirectsAreFollowed) {
    deepshot::test::TempDataDir dir;
    deepshot::test::SelfSignedCertificate cert(dir.path());
    // Both https servers present this one certificate, so a single CA file makes both trusted and
    // a failure below cannot come from an unknown certificate.
    Settings::getInstance()->set(Settings::kServerCaFile, cert.certFile);
    deepshot::test::RawHttpServer plain(
        [](const std::string&) {
            return deepshot::test::RawHttpServer::Reply{
                deepshot::test::RawHttpServer::response("200 OK", "", "in the clear")};
        },
        "127.0.0.2");
    // The handlers of `secure` refer to `plain` and `other`. Locals are destroyed in reverse
    // order, so `secure` stops first and its handlers never see a destroyed server.
    LoopbackHttpsServer other(cert), secure(cert);
    other.server().Get("/arrived", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("arrived", "text/plain");
    });
    secure.server().Get(R"(/down/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        // The status comes from the path: /down/307 redirects with 307. The query in the target
        // gives the log check a word to look for.
        res.set_redirect(plain.baseUrl() + "/collect?token=1", std::stoi(req.matches[1]));
    });
    secure.server().Get("/across", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(other.baseUrl() + "/arrived", 302);
    });

    for (int status : {302, 307}) {
        SCOPED_TRACE(status);
        deepshot::test::LogCapture log;
        Outcome out;
        HttpRequest* request = makeRequest(out, "tables");
        request->setUrl(secure.baseUrl() + "/down/" + std::to_string(status));
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        EXPECT_FALSE(out.succeed);
        EXPECT_EQ(out.code, status);
        EXPECT_TRUE(out.body.empty()) << out.body;
        std::vector<std::string> lines;
        // Picks out the lines of this request by its tag, so a line logged for another reason does
        // not upset the count.
        for (const std::string& line : log.lines())
            if (line.find("http: tables failed") != std::string::npos) lines.push_back(line);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("redirect is not followed (from https only to https)"),
                  std::string::npos)
            << lines[0];
        EXPECT_EQ(lines[0].find("token"), std::string::npos) << lines[0];
    }
    // The text after << is evaluated only when the check fails, so front() is called only on a
    // list that has an element. The same holds for the checks of this form further down.
    EXPECT_TRUE(plain.requests().empty()) << plain.requests().front();

    Outcome across;
    HttpRequest* request = makeRequest(across, "across");
    request->setUrl(secure.baseUrl() + "/across");
    HttpClient::getInstance()->send(request);
    runFramesUntil([&] { return across.called; });
    EXPECT_TRUE(across.succeed) << across.error;
    EXPECT_EQ(across.body, "arrived");
}

namespace {

// A proxy variable set for the length of a test, and the no-proxy lists cleared, as a user's
// shell may have them.
class ProxyEnvironment {
  public:
    ProxyEnvironment(const char* name, const std::string& proxy) : _name(name) {
        for (const char* n : {name, "no_proxy", "NO_PROXY"}) {
            const char* v = std::getenv(n);
            // nullopt stands for "not set", which is different from set to an empty value. The
            // text is copied because the pointer from getenv may not survive the changes below.
            _saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
        }
        setenv(name, proxy.c_str(), 1);
        unsetenv("no_proxy");
        unsetenv("NO_PROXY");
    }
    ~ProxyEnvironment() {
        // Puts back all three variables as they were found, removing those that did not exist, so
        // the next case and the next test start from the user's own environment.
        for (const auto& [n, v] : _saved) {
            if (v)
                setenv(n.c_str(), v->c_str(), 1);
            else
                unsetenv(n.c_str());
        }
    }

  private:
    std::string _name;
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

}  // namespace

// A proxy named by http_proxy or ALL_PROXY would read a plain-http body: nothing to this machine
// goes through one, a password least of all. The proxy listens on 127.0.0.2 and answers as if
// it were the server.
TEST_F(HttpClientTest, NoProxyStandsBetweenTheGameAndThisMachine) {
    using deepshot::test::RawHttpServer;
    RawHttpServer proxy(
        [](const std::string&) {
            return RawHttpServer::Reply{RawHttpServer::response("200 OK", "", "via the proxy")};
        },
        "127.0.0.2");
    std::string seenBody;
    server.server().Post("/tarnu/guge/get_acount.php",
                         [&](const httplib::Request& req, httplib::Response& res) {
                             seenBody = req.body;
                             res.set_content("direct", "text/plain");
                         });
    const std::string port = std::to_string(server.port());
    // libcurl reads http_proxy in lower case only but ALL_PROXY in both spellings, so both of
    // those are tried. The first and the last case differ only in `secret`: the rule holds for
    // ordinary requests too.
    struct Case {
        const char* variable;
        std::string url;
        bool secret;
    } cases[] = {
        {"http_proxy", server.baseUrl(), true},
        {"ALL_PROXY", server.baseUrl(), true},
        {"all_proxy", "http://localhost:" + port, true},
        {"http_proxy", server.baseUrl(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.url + (c.secret ? " secret" : ""));
        ProxyEnvironment environment(c.variable, proxy.baseUrl());
        // Cleared because every case sends the same body; one left over from the case before would
        // otherwise satisfy the check.
        seenBody.clear();
        Outcome out;
        HttpRequest* request = makeRequest(out, "POST test");
        request->setUrl(c.url + "/tarnu/guge/get_acount.php");
        request->setRequestType(HttpRequest::Type::POST);
        request->setCarriesSecret(c.secret);
        const std::string body = "userid=fisher01&userpwd=secret01";
        request->setRequestData(body.data(), body.size());
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        EXPECT_TRUE(out.succeed) << out.error;
        // The proxy would answer 200 as well, so success alone proves nothing; the body tells the
        // two apart, "direct" from the server and "via the proxy" from the other.
        EXPECT_EQ(out.body, "direct");
        EXPECT_EQ(seenBody, body);
    }
    EXPECT_TRUE(proxy.requests().empty()) << proxy.requests().front();
}

// A request that carries a secret stays with the address it was checked for: it follows no
// redirect (a GET as well as a POST), goes to plain http only on this machine, and over https
// only to a server whose certificate is trusted.
TEST_F(HttpClientTest, ASecretGoesOnlyWhereItWasSentAndOnlyOverVerifiedTls) {
    deepshot::test::RawHttpServer thief(
        [](const std::string&) {
            return deepshot::test::RawHttpServer::Reply{
                deepshot::test::RawHttpServer::response("200 OK", "", "stolen")};
        },
        "127.0.0.2");
    server.server().Get("/random", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(thief.baseUrl() + "/collect", 302);
    });
    deepshot::test::TempDataDir dir;
    deepshot::test::SelfSignedCertificate cert(dir.path());
    LoopbackHttpsServer secure(cert);
    secure.server().Get("/random", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"user_id\":\"guest1\"}", "application/json");
    });
    // The last two cases send the same request to the same server and differ only in the CA file,
    // so trust in the certificate alone decides between them. In the plain-http case the expected
    // message ends right after the path, without "?code=K".
    struct Case {
        const char* what;
        std::string url;
        std::string caFile;
        bool succeed;
        long code;
        std::string errorPart;
    } cases[] = {
        {"a redirect", server.baseUrl() + "/random", "", false, 302, "HTTP status 302"},
        {"plain http elsewhere", "http://accounts.example/random?code=K", "", false, 0,
         "a secret goes only to https or to this machine, not to "
         "\"http://accounts.example/random\""},
        {"an untrusted certificate", secure.baseUrl() + "/random", "", false, 0, "certificate"},
        {"a trusted certificate", secure.baseUrl() + "/random", cert.certFile, true, 200, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, so the trust given in one does not carry over to another.
        Settings::getInstance()->set(Settings::kServerCaFile, c.caFile);
        Outcome out;
        HttpRequest* request = makeRequest(out, "random");
        request->setUrl(c.url);
        request->setCarriesSecret(true);
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        EXPECT_EQ(out.succeed, c.succeed) << out.error;
        // 302 shows that the server was asked and its redirect was left alone; 0 in the next two
        // cases shows that no HTTP reply came back at all.
        EXPECT_EQ(out.code, c.code);
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
    }
    EXPECT_TRUE(thief.requests().empty()) << thief.requests().front();
}

// A query may hold a code or an id: no failure names it, in the reply's error or in the log.
TEST_F(HttpClientTest, FailuresNameTheAddressWithoutItsQuery) {
    const std::string query = "?code=GIFT-SECRET-1&userid=fisher01";
    const std::string unused = std::to_string(LoopbackHttpServer::unusedPort());
    // The failures arise at different stages: an unsupported scheme, a secret refused for plain
    // http, a connection that cannot be made, and an error status from the server. Each builds its
    // message in its own circumstances, so each has to be checked for the query.
    struct Case {
        std::string url;
        bool secret;
        std::string errorPart;
    } cases[] = {
        {"ftp://127.0.0.1/gift.php" + query, false, "not an http or https address: "
                                                    "\"ftp://127.0.0.1/gift.php\""},
        {"http://accounts.example/gift.php" + query, true, "\"http://accounts.example/gift.php\""},
        {"http://127.0.0.1:" + unused + "/gift.php" + query, true, "onnect"},
        {server.baseUrl() + "/broken" + query, false, "HTTP status 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        deepshot::test::LogCapture log;
        Outcome out;
        HttpRequest* request = makeRequest(out, "gift");
        request->setUrl(c.url);
        request->setCarriesSecret(c.secret);
        HttpClient::getInstance()->send(request);
        runFramesUntil([&] { return out.called; });
        ASSERT_TRUE(out.called);
        EXPECT_FALSE(out.succeed);
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
        EXPECT_EQ(out.error.find("GIFT-SECRET"), std::string::npos) << out.error;
        // Exactly one line is required first; with an empty log the two searches below would have
        // nothing to look at.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].find("GIFT-SECRET"), std::string::npos) << log.lines()[0];
        EXPECT_EQ(log.lines()[0].find("fisher01"), std::string::npos) << log.lines()[0];
    }
}

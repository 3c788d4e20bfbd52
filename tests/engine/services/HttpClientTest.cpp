#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "support/LoopbackHttpServer.h"
#include "support/StepUntil.h"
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
    bool called = false;
    bool onMainThread = false;
    unsigned frame = 0;  // the frame the callback ran in
    bool succeed = false;
    long code = -1;
    std::string body;
    std::string error;
    std::string tag;
    HttpRequest* request = nullptr;
};

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setLogSink([](const std::string&) {});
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
            slowCv.wait_for(lock, std::chrono::seconds(5), [this] { return released; });
            res.set_content("late", "text/plain");
        });
    }
    void TearDown() override {
        {
            std::lock_guard<std::mutex> lock(slowMutex);
            released = true;
        }
        slowCv.notify_all();
        Settings::getInstance()->reset();
        setLogSink(nullptr);
    }

    HttpRequest* makeRequest(Outcome& out, const std::string& tag) {
        HttpRequest* request = HttpRequest::create();
        request->setTag(tag);
        const auto mainThread = std::this_thread::get_id();
        request->setResponseCallback([&out, mainThread](HttpClient* client, HttpResponse* r) {
            out.called = true;
            out.frame = tide::Director::getInstance()->getTotalFrames();
            out.onMainThread =
                std::this_thread::get_id() == mainThread && client == HttpClient::getInstance();
            out.succeed = r->isSucceed();
            out.code = r->getResponseCode();
            out.body.assign(r->getResponseData()->begin(), r->getResponseData()->end());
            out.error = r->getErrorBuffer();
            out.tag = r->getHttpRequest()->getTag();
            out.request = r->getHttpRequest();
        });
        return request;
    }

    // Headless frames until `done` or a generous limit; the transfers need real time.
    void runFramesUntil(const std::function<bool()>& done) {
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
    EXPECT_GT(out.frame, sentInFrame);
    EXPECT_TRUE(out.succeed) << out.error;
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, "1766455200");
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.tag, "time");
    EXPECT_EQ(out.request, request);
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
    EXPECT_EQ(body, "userid=fisher01&userpwd=a%26b%3Dc%20d");
    body.push_back('\0');  // the body is bytes, not a C string
    body += "tail";

    Outcome out;
    HttpRequest* request = makeRequest(out, "POST test");
    request->setServerPath(Settings::kAccountServer, "/tarnu/guge/get_acount.php");
    request->setRequestType(HttpRequest::Type::POST);
    request->setHeaders(
        {"X-Device: quzdetarnu", "Content-Type: application/x-www-form-urlencoded"});
    request->setRequestData(body.data(), body.size());
    HttpClient::getInstance()->send(request);
    runFramesUntil([&] { return out.called; });
    ASSERT_TRUE(out.called);
    EXPECT_TRUE(out.onMainThread);
    EXPECT_TRUE(out.succeed) << out.error;
    EXPECT_EQ(out.body, "{\"user_id\":\"fisher01\"}");
    EXPECT_EQ(seenBody, body);
    EXPECT_EQ(seenHeader, "quzdetarnu");
    EXPECT_EQ(seenType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, ServerErrorsRefusalsAndTimeOutsFailWithTheirReason) {
    Settings::getInstance()->set(Settings::kHttpTimeoutSeconds, "1");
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
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.errorPart);
        Outcome out;
        HttpRequest* request = makeRequest(out, "bad");
        c.setUp(request);
        HttpClient::getInstance()->send(request);
        EXPECT_FALSE(out.called);
        driver.step();  // one frame, no network
        ASSERT_TRUE(out.called);
        EXPECT_TRUE(out.onMainThread);
        EXPECT_FALSE(out.succeed);
        EXPECT_EQ(out.code, 0);
        EXPECT_NE(out.error.find(c.errorPart), std::string::npos) << out.error;
    }
}

#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "tide/base/Ref.h"

namespace tide {

class HttpRequest;

// HTTP over libcurl. Transfers run on one worker thread, which sees only copies of the request
// data and never touches game state; every completion callback (client, response) runs on the
// main thread in the frame loop. A request that cannot be sent (no base address for its server,
// a URL that is not http or https, a header with a line break) fails at once with a clear error,
// delivered the same way. A GET follows at most kMaxRedirects redirects (from an https address
// only to https ones); a POST follows none, nor does a request that carries a secret, which goes
// only where HttpAddress::secretMayGoTo allows. No proxy stands between the game and this machine
// (HttpAddress::isThisMachine). Only a final 2xx status is a success.
class HttpClient {
  public:
    // Replies larger than this are cut off and reported as failures.
    static constexpr size_t kMaxReplyBytes = 16 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;

    static HttpClient* getInstance();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Keeps a reference to the request until its callback has run.
    void send(HttpRequest* request);
    // Requests sent whose callbacks have not run yet.
    size_t pendingRequests() const { return _inFlight.size(); }

    // A reply as the game's callback receives it.
    struct Reply {
        bool succeed = false;
        long code = 0;
        std::vector<char> data;
        std::string error;
    };
    // Sees every reply just before its callback runs (a recording keeps them).
    using ReplyObserver = std::function<void(const HttpRequest& request, const Reply& reply)>;
    void setReplyObserver(ReplyObserver observer) { _observer = std::move(observer); }
    // Answers every request that could be sent in place of the network (a replay feeds the
    // recorded replies); the answer is delivered as a worker's would be, under a ticket of the
    // main-thread queue. A request refused before sending fails as always.
    using ReplySource = std::function<Reply(const HttpRequest& request)>;
    void setReplySource(ReplySource source) { _source = std::move(source); }

    // Internal: a request's data as the worker sees it, and what it hands back.
    struct Job;
    struct Result;

  private:
    HttpClient();
    void fail(uint64_t id, const std::string& error);
    void deliver(uint64_t id, std::shared_ptr<Result> result);
    void workerLoop();

    ReplyObserver _observer;
    ReplySource _source;
    uint64_t _nextId = 1;
    std::unordered_map<uint64_t, RefPtr<HttpRequest>> _inFlight;  // main thread only

    std::mutex _mutex;
    std::deque<std::unique_ptr<Job>> _queue;
    bool _stopping = false;
    void* _multi = nullptr;  // CURLM*, used by the worker (and for wake-ups)
    std::thread _worker;
};

}  // namespace tide

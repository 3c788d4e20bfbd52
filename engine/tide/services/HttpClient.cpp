/*
 * Sends HTTP requests from the main thread and runs the transfers on one worker thread through a
 * curl multi handle. A request is checked and copied into a Job, queued under the mutex, turned
 * into a Transfer by the worker, and its Result posted back to the main thread, where the
 * request's callback runs. The worker touches only Jobs, never the HttpRequest or the settings.
 * Refused requests and replies from an installed source end in the same delivery step as real
 * transfers, so a caller sees one path for success and failure.
 */
#include "tide/services/HttpClient.h"

#include <curl/curl.h>

#include <cstring>
#include <vector>

#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/services/HttpAddress.h"
#include "tide/services/HttpRequest.h"
#include "tide/services/HttpResponse.h"
#include "tide/services/Settings.h"

namespace tide {

// Everything the worker needs, copied from the request on the main thread.
struct HttpClient::Job {
    uint64_t id = 0;
    MainThreadQueue::Ticket ticket = 0;  // the reply is posted under it
    std::string url;
    bool post = false;
    std::vector<std::string> headers;
    std::vector<char> body;
    long timeoutSeconds = 0;
    std::string caFile;
    bool carriesSecret = false;
    bool thisMachine = false;
};

// Deriving from Reply lets send() assign a source's answer straight into it. It travels in a
// shared_ptr, so the posted lambda keeps it alive until deliver() has run.
struct HttpClient::Result : HttpClient::Reply {};

namespace {

// One transfer in the worker's multi handle.
struct Transfer {
    std::unique_ptr<HttpClient::Job> job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::vector<char> data;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    // The easy handle goes first because it still points at the header list, and at the body,
    // error buffer and data that are destroyed after this destructor's own statements.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t collectBody(char* ptr, size_t size, size_t count, void* userdata) {
    auto* t = static_cast<Transfer*>(userdata);
    size_t n = size * count;
    // A reply of exactly kMaxReplyBytes passes; one byte more stops it. The flag is needed because
    // curl reports the abort only as a write error, and workerLoop picks its message by it.
    if (t->data.size() + n > HttpClient::kMaxReplyBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->data.insert(t->data.end(), ptr, ptr + n);
    return n;
}

// Case-sensitive, so send() refuses an address that spells its scheme in capitals. A string
// shorter than the prefix simply does not match.
bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

HttpClient::HttpClient() {
    MainThreadQueue::getInstance();  // constructed first, so it outlives the worker's posts
    // Runs before the multi handle is made and while no worker thread exists yet, since global
    // set-up is not safe beside other curl calls in every build of libcurl.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    {
        // The worker reads the flag under the same mutex. The wakeup below cuts short a poll that
        // could otherwise last a second, and the multi handle is cleaned up only after the join,
        // when nothing uses it any more.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    if (_multi) curl_multi_wakeup(static_cast<CURLM*>(_multi));
    if (_worker.joinable()) _worker.join();
    if (_multi) curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    uint64_t id = _nextId++;
    // Registered before the checks, because fail() reports through deliver(), which ignores an id
    // it cannot find here. The entry also holds the request until its reply arrives.
    _inFlight[id] = request;

    auto job = std::make_unique<Job>();
    job->id = id;
    job->url = request->getUrl();
    if (!request->getServer().empty()) {
        std::string base = Settings::getInstance()->baseUrl(request->getServer());
        if (base.empty()) {
            fail(id, "no base address is set for the server \"" + request->getServer() + "\"");
            return;
        }
        // Plain joining: no slash is added between the base address and the request's path.
        job->url = base + request->getUrl();
    }
    if (!startsWith(job->url, "http://") && !startsWith(job->url, "https://")) {
        // The query may carry what a player typed; the error names the address without it.
        fail(id, "not an http or https address: \"" + HttpAddress::withoutQuery(job->url) + "\"");
        return;
    }
    if (request->getCarriesSecret() && !HttpAddress::secretMayGoTo(job->url)) {
        fail(id, "a secret goes only to https or to this machine, not to \"" +
                     HttpAddress::withoutQuery(job->url) + "\"");
        return;
    }
    for (const auto& header : request->getHeaders()) {
        // A line break would end the header early and make the rest of the text a header of its
        // own.
        if (header.find_first_of("\r\n") != std::string::npos) {
            fail(id, "a request header contains a line break");
            return;
        }
    }
    job->post = request->getRequestType() == HttpRequest::Type::POST;
    job->carriesSecret = request->getCarriesSecret();
    // Judged on the final address, after the server's base has been put in front.
    job->thisMachine = HttpAddress::isThisMachine(job->url);
    job->headers = request->getHeaders();
    job->body = request->getRequestData();
    job->timeoutSeconds = request->getTimeoutSeconds() > 0
                              ? request->getTimeoutSeconds()
                              : Settings::getInstance()->httpTimeoutSeconds();
    job->caFile = Settings::getInstance()->getString(Settings::kServerCaFile);
    // Taken only after the last check, so a refused request leaves no ticket waiting for a reply;
    // fail() posts without one.
    job->ticket = MainThreadQueue::getInstance().expect();
    // An installed source answers in place of the network: the job is dropped, and neither the
    // worker nor a transfer is started.
    if (_source) {
        auto result = std::make_shared<Result>();
        static_cast<Reply&>(*result) = _source(*request);
        MainThreadQueue::getInstance().post(job->ticket,
                                            [this, id, result] { deliver(id, result); });
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(job));
        // The thread starts with the first queued job. The wakeup after the lock also counts when
        // the worker is not polling yet: its next poll then returns at once.
        if (!_worker.joinable()) _worker = std::thread(&HttpClient::workerLoop, this);
    }
    curl_multi_wakeup(static_cast<CURLM*>(_multi));
}

void HttpClient::fail(uint64_t id, const std::string& error) {
    auto result = std::make_shared<Result>();
    result->error = error;
    MainThreadQueue::getInstance().post([this, id, result] { deliver(id, result); });
}

void HttpClient::deliver(uint64_t id, std::shared_ptr<Result> result) {
    auto it = _inFlight.find(id);
    if (it == _inFlight.end()) return;
    // The request leaves the map before any callback runs, so a callback may call send() and
    // change the map freely. The local reference keeps the request alive to the end of this
    // method.
    RefPtr<HttpRequest> request = std::move(it->second);
    _inFlight.erase(it);
    if (!result->succeed) {
        log("http: %s failed: %s",
            request->getTag().empty() ? "request" : request->getTag().c_str(),
            result->error.c_str());
    }
    // The observer must come before the response is filled, because the data and the error text
    // are moved out of the result there.
    if (_observer) _observer(*request, *result);
    auto* response = new HttpResponse(request.get());
    response->setSucceed(result->succeed);
    response->setResponseCode(result->code);
    response->setResponseData(std::move(result->data));
    response->setErrorBuffer(std::move(result->error));
    if (request->getResponseCallback()) request->getResponseCallback()(this, response);
    // Drops the reference that came with new; a callback that wants the response for longer has to
    // retain it.
    response->release();
}

void HttpClient::workerLoop() {
    auto* multi = static_cast<CURLM*>(_multi);
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
        std::deque<std::unique_ptr<Job>> incoming;
        {
            // Held only for the swap, so send() never waits for a transfer. Jobs still queued when
            // stopping is set are dropped without a reply.
            std::lock_guard<std::mutex> lock(_mutex);
            if (_stopping) break;
            incoming.swap(_queue);
        }
        for (auto& job : incoming) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            t->easy = curl_easy_init();
            CURL* e = t->easy;
            curl_easy_setopt(e, CURLOPT_URL, t->job->url.c_str());
            // Keeps curl from using signals for its timeouts, which does not suit a worker thread.
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            // A GET follows up to kMaxRedirects redirects (unless it carries a secret), and from
            // https only to https; a POST follows none, so its body and headers reach no host
            // but the one it was sent to.
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR,
                             startsWith(t->job->url, "https://") ? "https" : "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION,
                             !t->job->carriesSecret && !t->job->post ? 1L : 0L);
            // This machine is reached directly: a proxy (http_proxy, ALL_PROXY...) would see a
            // plain-http body, and from elsewhere it could not reach this machine's loopback
            // anyway. An empty proxy overrides every proxy variable.
            if (t->job->thisMachine) curl_easy_setopt(e, CURLOPT_PROXY, "");
            if (t->job->carriesSecret) {
                curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
                curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            }
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
            curl_easy_setopt(e, CURLOPT_TIMEOUT, t->job->timeoutSeconds);
            curl_easy_setopt(e, CURLOPT_USERAGENT, "Deepshot/0.1");
            if (!t->job->caFile.empty())
                curl_easy_setopt(e, CURLOPT_CAINFO, t->job->caFile.c_str());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collectBody);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
            for (const auto& h : t->job->headers)
                t->headers = curl_slist_append(t->headers, h.c_str());
            if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
            if (t->job->post) {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(t->job->body.size()));
                // curl does not copy these bytes; they stay valid because the Job lives in the
                // Transfer until the transfer ends. The explicit size above lets the body contain
                // zero bytes.
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->job->body.data());
            } else {
                curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
            }
            curl_multi_add_handle(multi, e);
            // Only the pointer moves; the Transfer keeps its address, so the write and error
            // buffer pointers given to curl stay good.
            active[e] = std::move(t);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            Transfer& t = *it->second;
            auto result = std::make_shared<Result>();
            CURLcode rc = msg->data.result;
            // The code stays 0 when no response arrived, for instance when the connection failed.
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &result->code);
            if (rc == CURLE_OK) {
                // Any status outside 200..299 is a failure: 204 succeeds, 304 does not. The body
                // is handed over either way, so a caller can read a server's error text.
                result->succeed = result->code >= 200 && result->code < 300;
                if (!result->succeed) {
                    result->error = "HTTP status " + std::to_string(result->code);
                    if (result->code >= 300 && result->code < 400 && t.job->post)
                        result->error += " (a POST follows no redirect)";
                }
                result->data = std::move(t.data);
            } else if (rc == CURLE_UNSUPPORTED_PROTOCOL && result->code >= 300 &&
                       result->code < 400) {
                // curl names the scheme as if it were the address asked for; it was the
                // redirect's.
                result->error = "HTTP status " + std::to_string(result->code) +
                                ": the redirect is not followed (" +
                                (startsWith(t.job->url, "https://") ? "from https only to https"
                                                                    : "only to http or https") +
                                ")";
            } else if (t.tooLarge) {
                result->error =
                    "the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
            } else {
                result->error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(rc);
            }
            // Copied out now because erasing the entry destroys t. The easy handle must leave the
            // multi handle before that, as the Transfer's destructor cleans it up.
            uint64_t id = t.job->id;
            const MainThreadQueue::Ticket ticket = t.job->ticket;
            curl_multi_remove_handle(multi, t.easy);
            active.erase(it);
            MainThreadQueue::getInstance().post(ticket,
                                                [this, id, result] { deliver(id, result); });
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // On stopping, unfinished transfers are detached first, so that the map can then destroy their
    // easy handles; no reply is posted for them.
    for (auto& kv : active) curl_multi_remove_handle(multi, kv.first);
}

}  // namespace tide

#pragma once

#include <string>
#include <vector>

#include "tide/base/Ref.h"

namespace tide {

class HttpRequest;

// The outcome of one request, handed to its callback on the main thread.
class HttpResponse : public Ref {
  public:
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    // True when a reply arrived with a 2xx status.
    bool isSucceed() const { return _succeed; }
    // The HTTP status, or 0 when no reply arrived (refused, timed out, not sent).
    long getResponseCode() const { return _code; }
    std::vector<char>* getResponseData() { return &_data; }
    // What went wrong, for the log; empty on success.
    const char* getErrorBuffer() const { return _error.c_str(); }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _code = code; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }
    void setErrorBuffer(std::string error) { _error = std::move(error); }

  private:
    HttpRequest* _request = nullptr;
    bool _succeed = false;
    long _code = 0;
    std::vector<char> _data;
    std::string _error;
};

}  // namespace tide

#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace deepshot::server {

// One line per request: UTC time, client address, method, path (never the query or the body,
// which may hold passwords and codes) and status. Appends to a file, flushed per line.
class AccessLog {
  public:
    // False when the file cannot be opened.
    bool open(const std::string& path);
    ~AccessLog();
    void write(const std::string& address, const std::string& method, const std::string& path,
               int status);

  private:
    std::mutex _mutex;
    FILE* _file = nullptr;
};

}  // namespace deepshot::server

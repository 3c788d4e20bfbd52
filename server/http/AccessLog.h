#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace deepshot::server {

// One line per request: UTC time, client address, method, path (never the query or the body,
// which may hold passwords and codes) and status. Appends to a file, flushed per line. The method
// and path are the client's text: every byte that could forge a line, pass for another field or
// reach a terminal as a control (a space, a backslash, C0 and C1 controls, any byte of 0x80 and
// above, so bidirectional overrides too) is written as \xHH. The file is reopened on request, so
// a log rotation (rename, then SIGHUP) takes effect without a restart.
class AccessLog {
  public:
    // False when the file cannot be opened.
    bool open(const std::string& path);
    // Opens the same path again (a new file when the old one was moved away); false when that
    // fails, and the log then writes nothing until a reopen succeeds.
    bool reopen();
    ~AccessLog();
    void write(const std::string& address, const std::string& method, const std::string& path,
               int status);

    // The client's text as it is written.
    static std::string escape(const std::string& text);

  private:
    bool openLocked();

    std::mutex _mutex;
    std::string _path;
    FILE* _file = nullptr;
};

}  // namespace deepshot::server

#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tide/base/Log.h"

namespace deepshot::test {

// Collects the engine log for as long as it lives (the log goes back to stderr afterwards).
class LogCapture {
  public:
    LogCapture() {
        tide::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        });
    }
    ~LogCapture() { tide::setLogSink(nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _lines;
    }
    bool contains(const std::string& text) const {
        for (const std::string& line : lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

  private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace deepshot::test

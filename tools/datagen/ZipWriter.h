#pragma once

// Writes a zip archive whose bytes depend only on its entries: entries are stored in the order
// they were added, every entry carries the same fixed timestamp, and compression is fixed.

#include <string>
#include <utility>
#include <vector>

namespace content {

class ZipWriter {
  public:
    void add(const std::string& name, std::string data);
    // Writes the archive to path (replacing any file there); false with a message on stderr.
    bool write(const std::string& path) const;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// Writes a plain file whole; false with a message on stderr.
bool writeFile(const std::string& path, const std::string& data);

}  // namespace content

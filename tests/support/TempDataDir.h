#pragma once

#include <string>

namespace deepshot::test {

// A fresh temporary data directory for one test: made on construction, set as the engine's
// writable path (the preferences store and the credential store follow it), removed with
// everything in it on destruction, after the preferences store is closed; the writable path goes
// back to the default, which is created only when something asks for it.
class TempDataDir {
  public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // With a trailing separator.
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + name; }

  private:
    std::string _path;
};

// Removes a directory tree; true when nothing is left.
bool removeTree(const std::string& path);

}  // namespace deepshot::test

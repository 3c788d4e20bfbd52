#include "support/TempDataDir.h"

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include "tide/resources/FileUtils.h"
#include "tide/services/UserDefault.h"

namespace deepshot::test {

namespace {
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return std::remove(path);
}
}  // namespace

bool removeTree(const std::string& path) {
    if (path.empty()) return true;
    nftw(path.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return access(path.c_str(), F_OK) != 0;
}

TempDataDir::TempDataDir() {
    const char* tmp = getenv("TMPDIR");
    std::string base = (tmp && tmp[0]) ? tmp : "/tmp";
    std::vector<char> pattern(base.begin(), base.end());
    const std::string suffix = "/deepshot-test-XXXXXX";
    pattern.insert(pattern.end(), suffix.begin(), suffix.end());
    pattern.push_back('\0');
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    _path = std::string(pattern.data()) + "/";
    tide::FileUtils::getInstance()->setWritablePath(_path);
}

TempDataDir::~TempDataDir() {
    // The preferences store may be open inside the directory: flush and close it first.
    tide::UserDefault::getInstance()->close();
    // Value files written behind land now, not in a directory that is being removed.
    tide::FileUtils::getInstance()->flushWritesBehind();
    // Back to the default data directory, which is only created if something asks for it.
    tide::FileUtils::getInstance()->setWritablePath("");
    removeTree(_path);
}

}  // namespace deepshot::test

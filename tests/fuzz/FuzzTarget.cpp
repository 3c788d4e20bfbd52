/*
 * Holds what the fuzz targets share: the table of entries, one scratch directory per process and a
 * silenced log. Targets register while static objects are built, and the directory is made when
 * its path is first asked for.
 */
#include "FuzzTarget.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include "fish/FishArchive.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

std::map<std::string, FuzzEntry>& fuzzTargets() {
    // Built on the first call, because registrations in other source files may run before this
    // file's own statics exist.
    static std::map<std::string, FuzzEntry> targets;
    return targets;
}

const std::string& fuzzScratchDirectory() {
    static const std::string directory = [] {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/deepshot-fuzz-XXXXXX";
        // mkdtemp fills in the X's in place and needs them last, so the slash is added afterwards.
        if (!mkdtemp(pattern.data())) abort();
        pattern += "/";
        tide::FileUtils::getInstance()->setWritablePath(pattern);
        return pattern;
    }();
    return directory;
}

std::string writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = fuzzScratchDirectory() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return "";
    const bool written = std::fwrite(data, 1, size, file) == size;
    // fclose comes first in the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written ? path : "";
}

void fuzzQuietLog() {
    tide::setLogSink([](const std::string&) {});
    // Tables the game cannot run without end the program when they are missing; under a fuzzer
    // that is an answer, not a crash.
    FishArchive::SetExitHandler([](int) {});
}

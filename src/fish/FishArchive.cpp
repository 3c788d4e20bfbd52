/*
 * Reads whole entries of the data zip for the table loaders and ends the program when required
 * data is missing. The archive path and exit handler live in function-local statics, so they are
 * built on first use, even during another file's static initialisation.
 */
#include "fish/FishArchive.h"

#include <cstdlib>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace {

std::string& archivePathSetting() {
    static std::string path;
    return path;
}

FishArchive::ExitHandler& exitHandler() {
    static FishArchive::ExitHandler handler;
    return handler;
}

}  // namespace

void FishArchive::SetArchivePath(const std::string& path) {
    archivePathSetting() = path;
}

std::string FishArchive::ArchivePath() {
    if (!archivePathSetting().empty()) return archivePathSetting();
    return tide::FileUtils::getInstance()->getWritablePath() + "mimi.zip";
}

bool FishArchive::ReadEntry(const std::string& entry, std::string& out) {
    // The path is worked out anew on each read, so SetArchivePath takes effect from the next
    // entry.
    auto data = tide::FileUtils::getInstance()->getFileDataFromZip(ArchivePath(), entry);
    if (!data) return false;
    out.assign(data->begin(), data->end());
    return true;
}

bool FishArchive::ReadTable(const std::string& entry, const char* table, std::string& out) {
    if (ReadEntry(entry, out)) return true;
    tide::log("%s data: cannot read %s from %s", table, entry.c_str(), ArchivePath().c_str());
    return false;
}

void FishArchive::Fail(const std::string& what) {
    tide::logError("fish data: %s; the game cannot run without it", what.c_str());
    // An empty handler tests false and falls through to std::exit, which does not return.
    if (exitHandler()) {
        exitHandler()(1);
        return;
    }
    std::exit(1);
}

void FishArchive::SetExitHandler(ExitHandler handler) {
    exitHandler() = std::move(handler);
}

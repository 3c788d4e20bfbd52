#include "fish/FishArchive.h"

#include <zip.h>

#include <cstdlib>

#include "tide/base/Log.h"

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
    return "mimi.zip";
}

bool FishArchive::ReadEntry(const std::string& entry, std::string& out) {
    const std::string path = ArchivePath();
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return false;
    bool ok = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(archive, entry.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        zip_file_t* file = zip_fopen(archive, entry.c_str(), 0);
        if (file) {
            std::string data(static_cast<std::size_t>(st.size), '\0');
            const zip_int64_t got = zip_fread(file, &data[0], st.size);
            zip_fclose(file);
            if (got >= 0 && static_cast<zip_uint64_t>(got) == st.size) {
                out = std::move(data);
                ok = true;
            }
        }
    }
    zip_discard(archive);
    return ok;
}

void FishArchive::Fail(const std::string& what) {
    tide::log("fish data: %s; the game cannot run without it", what.c_str());
    if (exitHandler()) {
        exitHandler()(1);
        return;
    }
    std::exit(1);
}

void FishArchive::SetExitHandler(ExitHandler handler) {
    exitHandler() = std::move(handler);
}

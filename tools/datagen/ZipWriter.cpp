/*
 * Gathers named byte strings in memory, then registers them with libzip in insertion order to be
 * packed into one archive. Adding touches no file, and writing leaves the entries unchanged. A
 * separate helper puts one string into a plain file.
 */
#include "ZipWriter.h"

#include <zip.h>

#include <cstdio>
#include <ctime>

namespace content {

namespace {

// 2020-01-01 12:00:00 local time: a fixed, DOS-representable stamp for every entry.
time_t fixedStamp() {
    std::tm t{};
    t.tm_year = 120;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 12;
    // A negative value lets mktime work out daylight saving for that date, so the hour stays 12.
    t.tm_isdst = -1;
    return std::mktime(&t);
}

}  // namespace

void ZipWriter::add(const std::string& name, std::string data) {
    entries_.emplace_back(name, std::move(data));
}

bool ZipWriter::write(const std::string& path) const {
    std::remove(path.c_str());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        std::fprintf(stderr, "zip: cannot create %s (error %d)\n", path.c_str(), error);
        return false;
    }
    const time_t stamp = fixedStamp();
    for (const auto& entry : entries_) {
        // The final 0 leaves ownership here: libzip keeps a pointer to the bytes, so entries_ must
        // stay unchanged until zip_close.
        zip_source_t* source =
            zip_source_buffer(archive, entry.second.data(), entry.second.size(), 0);
        if (!source) {
            std::fprintf(stderr, "zip: %s\n", zip_strerror(archive));
            zip_discard(archive);
            return false;
        }
        zip_int64_t index = zip_file_add(archive, entry.first.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            std::fprintf(stderr, "zip: cannot add %s: %s\n", entry.first.c_str(),
                         zip_strerror(archive));
            // The archive takes over the source only when the add succeeds, so it is freed here.
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), stamp, 0);
    }
    // Data is read, compressed and written here; a failed close leaves the archive open, hence the
    // discard.
    if (zip_close(archive) != 0) {
        std::fprintf(stderr, "zip: cannot write %s: %s\n", path.c_str(), zip_strerror(archive));
        zip_discard(archive);
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::string& data) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose stands first so it runs even after a short write, and it catches errors from
    // flushing.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace content

// The archive reader: the bytes as the data directory's mimi.zip, checked whole and read by name.
#include <string>

#include "../FuzzTarget.h"
#include "tide/resources/FileUtils.h"

DEEPSHOT_FUZZ_TARGET(zip_archive) {
    fuzzQuietLog();
    const std::string path = writeScratchFile("mimi.zip", data, size);
    if (path.empty()) return;
    tide::FileUtils* files = tide::FileUtils::getInstance();
    files->isZipArchiveSound(path);
    for (const char* entry : {"script/script.dat", "LineUp/LineUp.dat", "track/big/big.dat"})
        files->getFileDataFromZip(path, entry);
}

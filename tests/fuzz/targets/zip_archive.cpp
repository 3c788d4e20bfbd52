// The archive reader: the bytes as the data directory's mimi.zip, checked whole and read by name.
#include <string>

#include "../FuzzTarget.h"
#include "tide/resources/FileUtils.h"

DEEPSHOT_FUZZ_TARGET(zip_archive) {
    fuzzQuietLog();
    tide::FileUtils* files = tide::FileUtils::getInstance();
    const std::string path = fuzzScratchDirectory() + "mimi.zip";
    if (!files->writeDataToFile(data, size, path)) return;
    files->isZipArchiveSound(path);
    for (const char* entry : {"script/script.dat", "LineUp/LineUp.dat", "track/big/big.dat"})
        files->getFileDataFromZip(path, entry);
}

// The value-file reader: the bytes as a value file's content.
#include <string>

#include "../FuzzTarget.h"
#include "data/ValueFiles.h"
#include "tide/resources/FileUtils.h"

DEEPSHOT_FUZZ_TARGET(value_file) {
    fuzzQuietLog();
    const std::string path = fuzzScratchDirectory() + "quzer.txt";
    if (!tide::FileUtils::getInstance()->writeDataToFile(data, size, path)) return;
    ValueFiles files;
    files.read(path, 2000);
}

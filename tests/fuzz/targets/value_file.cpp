// The value-file reader: the bytes as a value file's content.
#include <string>

#include "../FuzzTarget.h"
#include "data/ValueFiles.h"

DEEPSHOT_FUZZ_TARGET(value_file) {
    fuzzQuietLog();
    const std::string path = writeScratchFile("quzer.txt", data, size);
    if (path.empty()) return;
    ValueFiles files;
    files.read(path, 2000);
}

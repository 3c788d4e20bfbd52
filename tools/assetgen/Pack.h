#pragma once

// Generating the picture part of the asset pack from the manifest: standalone pictures, digit
// fonts and sprite sheets.

#include <string>
#include <vector>

#include "common/Manifest.h"

namespace assetgen {

struct PackOptions {
    std::string outDir;  // with a trailing '/'
    int jobs = 2;        // worker threads
    // When not empty, only files, fonts and sheets whose name starts with one of these are made.
    std::vector<std::string> only;
};

// Draws and writes every picture asset of the manifest. Errors name the manifest line.
bool generatePictures(const content::Manifest& manifest, const PackOptions& options,
                      std::vector<std::string>& errors);

// The folder of the manifest the tool reads (set by --manifest, defaults to the source tree's).
std::string& manifestDirectory();

}  // namespace assetgen

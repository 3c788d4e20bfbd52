#pragma once

// The asset manifest in the source tree, read once for every content test that checks the
// generated pack against it.

#include <string>

#include "../../tools/common/Manifest.h"

namespace contenttest {

inline const content::Manifest& manifest() {
    static const content::Manifest m = [] {
        content::Manifest read;
        read.readDirectory(std::string(DEEPSHOT_SOURCE_DIR) + "/tools/assetgen/manifest");
        return read;
    }();
    return m;
}

}  // namespace contenttest

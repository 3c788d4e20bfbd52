#pragma once

#include <string>

#include "common/Manifest.h"

namespace assetgen {

// One picture of every fish, boss, cannon and the UI kit side by side, labelled.
bool writeContactSheet(const content::Manifest& manifest, const std::string& path,
                       std::string& error);

}  // namespace assetgen

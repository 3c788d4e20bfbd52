// The random swatch table of the data archive (groups of fish drawn together).
#include <string>

#include "../FuzzTarget.h"
#include "fish/FishRandSwatch.h"

DEEPSHOT_FUZZ_TARGET(fish_swatches) {
    fuzzQuietLog();
    FishRandSwatch::ParseSwatchText(std::string(reinterpret_cast<const char*>(data), size));
    FishRandSwatch::ClearAll();
}

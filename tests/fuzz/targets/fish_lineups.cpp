// The lineup table of the data archive (the fish tide's formations).
#include <string>

#include "../FuzzTarget.h"
#include "fish/FishLineup.h"

DEEPSHOT_FUZZ_TARGET(fish_lineups) {
    fuzzQuietLog();
    FishLineup::ParseLineupText(std::string(reinterpret_cast<const char*>(data), size));
    FishLineup::ClearAll();
}

// The game-data server's catch-probability reply.
#include <string>

#include "../FuzzTarget.h"
#include "fish/FishCatch.h"

DEEPSHOT_FUZZ_TARGET(catch_tables) {
    fuzzQuietLog();
    FishCatch::applyServerTables(std::string(reinterpret_cast<const char*>(data), size));
}

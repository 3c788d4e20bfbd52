// The track tables of the data archive (big, small and task fish paths).
#include <string>

#include "../FuzzTarget.h"
#include "fish/FishTrack.h"

DEEPSHOT_FUZZ_TARGET(fish_tracks) {
    fuzzQuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    FishTrack::ParseTrackText("big", text);
    FishTrack::GetRandTrackID(3);
    FishTrack::ClearAll();
}

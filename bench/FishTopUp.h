#pragma once

#include "app/Random.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "fish/FishTrack.h"

// Fills the layer up to `count` live fish, each on a random big track of its kind, entered at a
// random point so that the fish do not all end together.
inline void topUpFish(FishLayer* layer, int count) {
    while (layer->fishLiveNums() < count) {
        const int kind = static_cast<int>(Random::fraction() * 20.0f);
        const int track = FishTrack::GetRandTrackID(kind);
        const VectorTrackInfo* info = FishTrack::FindTrack(track, true);
        if (!info || info->points.empty()) continue;
        const int start =
            static_cast<int>(Random::fraction() * static_cast<float>(info->points.size() / 2));
        layer->AddTrackFish(Fish::create(static_cast<unsigned char>(kind), -1, 1), kind, true,
                            layer->GetFishMainID(), 0, track, start, 0);
    }
}

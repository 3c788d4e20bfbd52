/*
 * Feeds a fish script into the layer, one Update per movement step. The constructor sets the
 * script to its start frame and counts its entries; Update spawns the fish that are due and
 * compares the number spawned with that count. The call that completes the group still returns
 * true, and the next one returns false, on which the layer drops it.
 */
#include "fish/FishGroup.h"

#include <vector>

#include "fish/FishLayer.h"

namespace {
// Group members above this kind are replaced by kind 16.
constexpr int kLargestGroupKind = 18;
constexpr int kReplacementKind = 16;
}  // namespace

FishGroup::FishGroup(FishLayer* layer_, int groupId_, int scriptId_, int value_, int startFrame)
    : groupId(groupId_), scriptId(scriptId_), value(value_), layer(layer_) {
    script.Reset(scriptId_, startFrame);
    std::vector<ScriptFrame> frames;
    if (FishScript::GetScriptInfoByID(scriptId_, frames))
        frameCount = static_cast<int>(frames.size());
}

bool FishGroup::Update(int, int) {
    std::vector<ScriptFrame> due;
    if (finished) {
        script.GetNextFrame(due);
        return false;
    }
    script.GetNextFrame(due);
    for (const ScriptFrame& entry : due) {
        // Kind 18 passes unchanged, 19 becomes 16.
        const int kind = entry.fishKind > kLargestGroupKind ? kReplacementKind : entry.fishKind;
        // Counted before the spawn, so the first fish gets sub ID 1.
        ++spawnedCount;
        if (layer)
            layer->GroupAddTrackFish(
                kind, entry.isBig, groupId, spawnedCount, entry.trackId, 0, 0,
                tide::Vec2(static_cast<float>(entry.offsetX), static_cast<float>(entry.offsetY)));
        // A full script (32 entries) never counts as finished; the tide clears it later.
        if (frameCount < static_cast<int>(FishScript::kMaxFrames) && spawnedCount == frameCount) {
            finished = true;
            break;
        }
    }
    return true;
}

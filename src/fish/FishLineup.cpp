/*
 * Parses the lineup table into a map shared by all players, picks lineups from it in a rotation
 * whose position is stored outside the class, and plays one by counting movement steps. The table
 * has to be loaded first; Reset then sets the lineup and its counter, and each Update hands out
 * the script IDs due at that step until the lineup closes and onLineupOver is called.
 */
#include "fish/FishLineup.h"

#include <iterator>

#include "fish/FishArchive.h"
#include "fish/FishDataText.h"
#include "tide/base/Log.h"
#include "tide/services/UserDefault.h"

using namespace fishdata;

// Keys are the 1-based ordinals of the '{' headers, which leaves 0 free for "none". A header
// without usable records leaves a gap: with the third one empty the keys run 1, 2, 4.
std::map<int, LineupInfo> FishLineup::m_mapVCFishInLineup;

namespace {

constexpr const char* kIndexKey = "time_fish_index";

struct IndexStore {
    FishLineup::IndexReader read;
    FishLineup::IndexWriter write;
};

IndexStore& indexStore() {
    static IndexStore store;
    return store;
}

int readIndex() {
    IndexStore& s = indexStore();
    return s.read ? s.read() : tide::UserDefault::getInstance()->getIntegerForKey(kIndexKey, 0);
}

void writeIndex(int value) {
    IndexStore& s = indexStore();
    if (s.write)
        s.write(value);
    else
        tide::UserDefault::getInstance()->setIntegerForKey(kIndexKey, value);
}

}  // namespace

void FishLineup::SetIndexStore(IndexReader read, IndexWriter write) {
    IndexStore& s = indexStore();
    s.read = std::move(read);
    s.write = std::move(write);
}

void FishLineup::LoadAllFishLieupData() {
    if (!m_mapVCFishInLineup.empty()) return;
    std::string text;
    if (!FishArchive::ReadTable("LineUp/LineUp.dat", "lineup", text)) return;
    ParseLineupText(text);
}

void FishLineup::ParseLineupText(const std::string& text) {
    int key = 0;
    int first = 0;
    int second = 0;
    std::vector<FishInLineup> pending;
    auto storePending = [&] {
        if (pending.empty()) return;
        LineupInfo info;
        info.startFrame = first;
        info.endFrame = second;
        info.fishes = std::move(pending);
        m_mapVCFishInLineup.emplace(key, std::move(info));
        pending.clear();
    };
    for (std::string_view line : splitLines(text)) {
        if (startsWith(line, '?')) break;
        if (startsWith(line, '{')) {
            // Has to run before key and first change, because it files the collected records under
            // the previous header's values.
            storePending();
            first = 0;  // the end value carries over when a header lacks one
            ++key;
            forEachField(line, 1, "-}", "", [&](int index, const char* field) {
                if (index == 0) first = toInt(field);
                if (index == 1) second = toInt(field);
            });
        } else if (startsWith(line, '(')) {
            FishInLineup fish;
            forEachField(line, 1, ",)", "", [&fish](int index, const char* field) {
                if (index == 0) fish.scriptId = toInt(field);
                if (index == 1) fish.frame = toInt(field);
            });
            // Records are dropped when their header has no positive start or ends before it
            // starts; a lineup left with none is not stored.
            if (first > 0 && second >= first) pending.push_back(fish);
        }
    }
    // A file cut short before its '?' keeps its last lineup too.
    storePending();
}

void FishLineup::ClearAll() {
    m_mapVCFishInLineup.clear();
}

// Steps through map positions, not IDs, and saves the position to try next. With 30 lineups a
// saved 8 plays position 9 and stores 10; position 29 stores 0, which the next call lifts to 7.
int FishLineup::GetOneRandFixedLineupID() {
    const int n = static_cast<int>(m_mapVCFishInLineup.size());
    if (n == 0) return 0;
    int p = readIndex();
    if (p < kFirstPlayedPosition) p = kFirstPlayedPosition;
    if (p == 8 || p == 19 || p == 21) ++p;
    // Past the last lineup the rotation starts again at its first position; a table too short
    // to reach it has nothing to play.
    if (p >= n) p = kFirstPlayedPosition;
    if (p >= n) return 0;
    auto it = m_mapVCFishInLineup.begin();
    std::advance(it, p);
    tide::log("YUZHEN : index = %d , first = %d", p, it->first);
    writeIndex((p + 1) % n);
    return it->first;
}

void FishLineup::Reset(int lineupId_, int frameCounter_) {
    lineupId = lineupId_;
    frameCounter = frameCounter_;
}

// The player goes idle before the callback runs, so a callback that starts another lineup through
// Reset is not overwritten.
void FishLineup::finish() {
    frameCounter = 0;
    lineupId = 0;
    if (onLineupOver) onLineupOver();
}

bool FishLineup::Update(std::vector<int>& scriptIds) {
    ++frameCounter;
    auto it = m_mapVCFishInLineup.find(lineupId);
    if (it == m_mapVCFishInLineup.end()) {
        // Playing a lineup the table lacks would leave the tide running for ever.
        if (lineupId != 0) {
            finish();
            return false;
        }
        return !scriptIds.empty();
    }
    const LineupInfo& info = it->second;
    // A lineup closes 80 steps ahead of its end frame: with an end of 1000 it finishes at step
    // 920, and records at 920 or later do not fire.
    if (frameCounter >= info.endFrame - 80) {
        finish();
        return false;
    }
    if (info.startFrame <= frameCounter && frameCounter <= info.endFrame) {
        for (const FishInLineup& fish : info.fishes)
            if (fish.frame == frameCounter) scriptIds.push_back(fish.scriptId);
    }
    return !scriptIds.empty();
}

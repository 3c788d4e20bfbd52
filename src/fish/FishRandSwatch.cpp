/*
 * Reads up to five swatches of timed fish records and plays them one after another: a draw picks a
 * swatch and a starting frame, each running step hands out the records whose frame has come, and
 * reaching the end leads to the next draw. The table is shared, while swatch, cursor and counter
 * belong to each player.
 */
#include "fish/FishRandSwatch.h"

#include "app/Random.h"
#include "fish/FishArchive.h"
#include "fish/FishDataText.h"
#include "tide/base/Log.h"

using namespace fishdata;

std::map<int, std::vector<FishInSwatch>> FishRandSwatch::m_mapVCFishInSwatch;

void FishRandSwatch::LoadAllRandSwatchData() {
    if (!m_mapVCFishInSwatch.empty()) return;
    std::string text;
    if (!FishArchive::ReadTable("randSwatch/randSwatch.dat", "swatch", text)) return;
    ParseSwatchText(text);
}

void FishRandSwatch::ParseSwatchText(const std::string& text) {
    const std::vector<std::string_view> lines = splitLines(text);
    std::size_t i = 0;
    int block = 0;
    while (i < lines.size() && startsWithDigit(lines[i])) {
        ++i;  // the header's value is not used
        std::vector<FishInSwatch> records;
        while (i < lines.size() && startsWith(lines[i], '(')) {
            FishInSwatch record;
            forEachRecordField(lines[i], 1, [&record](int index, const char* field) {
                const int value = toInt(field);
                switch (index) {
                    case 0:
                        record.fishKind = value;
                        break;
                    case 1:
                        record.actFrame = value;
                        break;
                    case 2:
                        record.trackId = value;
                        break;
                    case 3:
                        record.extra = value;
                        break;
                    default:
                        break;  // further fields are ignored
                }
            });
            records.push_back(record);
            ++i;
        }
        // Blocks past the fifth have no swatch ID and are left out.
        if (!records.empty() && block < kSwatchCount)
            m_mapVCFishInSwatch.emplace(block + 1, std::move(records));
        // Empty blocks count too, so a swatch ID is the block's place in the text: with block 2
        // empty, block 3 still gets ID 3.
        ++block;
        if (i < lines.size() && startsWith(lines[i], '?')) break;
    }
    if (m_mapVCFishInSwatch.empty()) {
        FishArchive::Fail("randSwatch/randSwatch.dat holds no swatch record");
        return;
    }
    tide::log("FishRandSwatch:size[%d]", static_cast<int>(m_mapVCFishInSwatch.size()));
}

void FishRandSwatch::ClearAll() {
    m_mapVCFishInSwatch.clear();
}

void FishRandSwatch::Reset() {
    // For a draw of 0 to 99 the shares are nearly even: 81 to 99 gives swatch 1, 61 to 80 swatch
    // 2, and 0 to 20 swatch 5.
    const int a = static_cast<int>(Random::fraction() * 100.0f);
    if (a > 80)
        swatchId = 1;
    else if (a > 60)
        swatchId = 2;
    else if (a > 40)
        swatchId = 3;
    else if (a > 20)
        swatchId = 4;
    else
        swatchId = 5;
    cursor = 0;
    // Playback starts at a random frame: after a draw of 5000 the next running update passes over
    // records up to frame 5000 without firing them. A draw beyond the last record just leads to
    // another Reset.
    counter = static_cast<int>(Random::fraction() * 20000.0f);
}

void FishRandSwatch::update(bool run, std::vector<FishInSwatch>& due) {
    // Counts even while spawning is off, so records whose frame passes meanwhile are skipped, not
    // fired late.
    ++counter;
    if (!run) return;
    auto it = m_mapVCFishInSwatch.find(swatchId);
    if (it == m_mapVCFishInSwatch.end()) return;
    const std::vector<FishInSwatch>& records = it->second;
    while (cursor < records.size()) {
        const FishInSwatch& record = records[cursor];
        if (record.actFrame == counter) due.push_back(record);
        // Relies on ascending frames within a swatch; a record placed behind a later frame would
        // be reached too late to match.
        if (record.actFrame > counter) break;
        ++cursor;
    }
    // The last record only marks the end of the swatch; it never fires.
    if (static_cast<std::size_t>(cursor) + 1 >= records.size()) Reset();
}

#pragma once

// Random swatches: long timed lists of spawn records that make the steady background traffic.
// The class holds the swatch table (loaded once) and the player embedded in the fish layer.

#include <map>
#include <string>
#include <vector>

struct FishInSwatch {
    int fishKind = 0;  // kGroupKind starts a fish group instead of a fish
    int actFrame = 0;  // player counter value at which the record fires
    int trackId = 0;   // big track; the script ID for a group record
    int extra = 0;     // 0 for a single fish; the group's value for a group record
};

class FishRandSwatch {
  public:
    static std::map<int, std::vector<FishInSwatch>> m_mapVCFishInSwatch;

    static constexpr int kGroupKind = 100;
    static constexpr int kSwatchCount = 5;  // swatch IDs 1 to 5, by block position

    // Reads "randSwatch/randSwatch.dat" once per process; data holding no record ends the
    // program (FishArchive::Fail).
    static void LoadAllRandSwatchData();
    static void ParseSwatchText(const std::string& text);
    static void ClearAll();  // tests and tools

    FishRandSwatch() = default;
    // Draws a new swatch and a random entry point into it.
    void Reset();
    // One movement step: the counter always advances; with run set, the records due now are
    // appended to due. Exhausting the swatch draws the next one.
    void update(bool run, std::vector<FishInSwatch>& due);

    int counter = 0;
    int swatchId = 0;
    unsigned int cursor = 0;
};

#pragma once

// Fish lineups: the timed formations of fish groups played after a fish tide. The class holds
// the table of lineups (loaded once) and the small player embedded in the fish layer.

#include <functional>
#include <map>
#include <string>
#include <vector>

struct FishInLineup {
    int scriptId = 0;
    int frame = 0;
};

struct LineupInfo {
    int startFrame = 0;
    int endFrame = 0;
    std::vector<FishInLineup> fishes;
};

class FishLineup {
  public:
    static std::map<int, LineupInfo> m_mapVCFishInLineup;

    // The rotation's first position: positions 0 to 6 (and 8, 19, 21) are never played.
    static constexpr int kFirstPlayedPosition = 7;

    static void LoadAllFishLieupData();
    static void ParseLineupText(const std::string& text);
    static void ClearAll();  // tests and tools

    // The next lineup in rotation, 0 when there is none to play (no lineups, or too few for
    // the rotation). A caller that gets 0 when a tide starts should end the tide at once.
    static int GetOneRandFixedLineupID();

    // Where the rotation keeps its position: the preferences key "time_fish_index" unless
    // another store is installed (tests); null functions restore the preferences.
    using IndexReader = std::function<int()>;
    using IndexWriter = std::function<void(int)>;
    static void SetIndexStore(IndexReader read, IndexWriter write);

    FishLineup() = default;
    void Reset(int lineupId, int frameCounter);

    // One movement step; appends the script IDs due now and returns true when any were
    // appended. When the lineup is over (or names a lineup the table lacks) the player goes
    // idle and calls onLineupOver.
    bool Update(std::vector<int>& scriptIds);

    // Installed by the fish layer: clears the tide counter and its preference, the lineup and
    // speed-up flags, and asks for the common music.
    std::function<void()> onLineupOver;

    int frameCounter = 0;
    int lineupId = 0;  // 0 = none

  private:
    void finish();
};

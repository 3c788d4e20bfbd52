#pragma once

// The track store (every track of the data archive, loaded once per process) and the per-fish
// cursor that walks one track, one point per movement step.

#include <map>
#include <string>
#include <vector>

#include "tide/base/Geometry.h"

struct TrackPoint {
    tide::Vec2 pos;      // design pixels, before the fish layer's vertical shift
    double angle = 0.0;  // sprite rotation in degrees (clockwise)
    int param = 0;       // fourth value of the point line; kept, read by nothing
};

struct VectorTrackInfo {
    std::vector<int> fishTypes;  // kinds allowed on the track, in file order (repeats allowed)
    std::vector<TrackPoint> points;

    VectorTrackInfo() = default;
    VectorTrackInfo(const VectorTrackInfo&) = default;
    VectorTrackInfo(VectorTrackInfo&&) noexcept = default;
    VectorTrackInfo& operator=(const VectorTrackInfo&) = default;
    VectorTrackInfo& operator=(VectorTrackInfo&&) noexcept = default;
};

class FishTrack {
  public:
    using TrackMap = std::map<int, VectorTrackInfo>;

    static TrackMap m_mapVcBigTrackPoint;
    static TrackMap m_mapVcSmallTrackPoint;
    static TrackMap m_mapVcSpeTrackPoint;
    static TrackMap m_mapVcMonsterTrackPoint;  // no file fills it
    static TrackMap m_mapVcGrampusTrackPoint;  // no file fills it

    // Track IDs by the block's position in its file: big and task files, then the small file.
    static const std::vector<int>& BigTrackIds();
    static const std::vector<int>& SmallTrackIds();

    // Loads the three track files of the archive once per process.
    static void LoadAllTrackData();
    // Reads and parses "track/<name>/<name>.dat" (name "big", "small" or "task").
    static void initMap(const std::string& name);
    // Parses the text of one track file into the map of that name; false for an unknown name.
    static bool ParseTrackText(const std::string& name, const std::string& text);
    // Empties every map (tests and tools; the game never unloads).
    static void ClearAll();

    // IDs of big tracks listing fishType, ascending; out is emptied first.
    static void GetTrackIDByFishType(int fishType, std::vector<int>& out);
    // A random big track listing fishType, -1 if none.
    static int GetRandTrackID(int fishType);
    // A random task track listing fishType, -1 if none.
    static int GetTrackIDByFishTaskType(int fishType);
    // The stored track, or null.
    static const VectorTrackInfo* FindTrack(int trackId, bool isBig);

    FishTrack(int trackId, bool isBig);

    // Aims the cursor. Returns false when the store holds no such track (category 0): the
    // cursor then yields no points and the caller should drop the fish.
    bool Reset(int trackId, bool isBig, int startIndex);

    // The current point (valid for the life of the store) or null; see the walk rules in the
    // source.
    const TrackPoint* GetNextTrackPoint(bool peek);

    int index = -1;
    int trackId = 0;
    bool isBig = true;
    int category = 0;  // 0 no track, 1 big, 2 small
};

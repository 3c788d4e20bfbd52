/*
 * Parses track files into static maps and moves a cursor along one stored track point by point.
 * Each text block lists the fish kinds allowed on it, followed by its points, and gets its ID from
 * its position in a fixed table. Lookups by kind scan a map and draw one of the matching IDs; a
 * FishTrack is then aimed with such an ID and a big or small flag. Cursors own no points: they
 * look the track up in the shared maps at each step, so loading has to come first.
 */
#include "fish/FishTrack.h"

#include "app/Random.h"
#include "fish/FishArchive.h"
#include "fish/FishDataText.h"
#include "tide/base/Log.h"

using namespace fishdata;

FishTrack::TrackMap FishTrack::m_mapVcBigTrackPoint;
FishTrack::TrackMap FishTrack::m_mapVcSmallTrackPoint;
FishTrack::TrackMap FishTrack::m_mapVcSpeTrackPoint;
FishTrack::TrackMap FishTrack::m_mapVcMonsterTrackPoint;
FishTrack::TrackMap FishTrack::m_mapVcGrampusTrackPoint;

namespace {

void appendRange(std::vector<int>& ids, int from, int to) {
    for (int id = from; id <= to; ++id) ids.push_back(id);
}

int pickFrom(const std::vector<int>& ids) {
    const int i = Random::pickIndex(static_cast<int>(ids.size()));
    // A negative index from the draw becomes -1, the answer for no matching track.
    return i < 0 ? -1 : ids[static_cast<std::size_t>(i)];
}

void idsListing(const FishTrack::TrackMap& map, int fishType, std::vector<int>& out) {
    out.clear();
    for (const auto& entry : map) {
        for (int kind : entry.second.fishTypes) {
            if (kind == fishType) {
                out.push_back(entry.first);
                // A kind may be listed twice on one track. Stopping at the first match enters the
                // ID once, so repeats do not raise its chance of being drawn.
                break;
            }
        }
    }
}

}  // namespace

const std::vector<int>& FishTrack::BigTrackIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        // Two runs of 22 IDs: block 21 is 4021 and block 22 is 4500.
        appendRange(v, 4000, 4021);
        appendRange(v, 4500, 4521);
        return v;
    }();
    return ids;
}

const std::vector<int>& FishTrack::SmallTrackIds() {
    static const std::vector<int> ids = [] {
        // The gaps are part of the table. These 15 IDs cover blocks 0 to 14, so block 15 is 1500
        // and block 16 is 1502; inserting a number would shift all the tracks after it.
        std::vector<int> v = {1000, 1001, 1003, 1004, 1005, 1008, 1010, 1013,
                              1014, 1015, 1016, 1017, 1018, 1019, 1020};
        appendRange(v, 1500, 1500);
        appendRange(v, 1502, 1508);
        for (int id : {2000, 2001, 2002, 2003, 2004, 2005, 2007, 2010, 2015, 2016, 2017, 2022})
            v.push_back(id);
        appendRange(v, 2500, 2503);
        appendRange(v, 3000, 3017);
        appendRange(v, 3500, 3517);
        return v;
    }();
    return ids;
}

void FishTrack::LoadAllTrackData() {
    // Only the big map is tested, so it stands for all three files. If it is still empty after a
    // load, the next call reads them all again.
    if (!m_mapVcBigTrackPoint.empty()) return;
    tide::log("big");
    initMap("big");
    tide::log("small");
    initMap("small");
    tide::log("task");
    initMap("task");
    tide::log("----trackSize:big[%d],small[%d],special[%d],monster[%d],grampus[%d]-----",
              static_cast<int>(m_mapVcBigTrackPoint.size()),
              static_cast<int>(m_mapVcSmallTrackPoint.size()),
              static_cast<int>(m_mapVcSpeTrackPoint.size()),
              static_cast<int>(m_mapVcMonsterTrackPoint.size()),
              static_cast<int>(m_mapVcGrampusTrackPoint.size()));
}

void FishTrack::initMap(const std::string& name) {
    const std::string entry = "track/" + name + "/" + name + ".dat";
    std::string text;
    if (!FishArchive::ReadTable(entry, "track", text)) return;
    ParseTrackText(name, text);
}

// The result tells only whether the name is known; a text without a single usable block still
// returns true.
bool FishTrack::ParseTrackText(const std::string& name, const std::string& text) {
    TrackMap* map = nullptr;
    const std::vector<int>* ids = nullptr;
    if (name == "big") {
        map = &m_mapVcBigTrackPoint;
        ids = &BigTrackIds();
    } else if (name == "small") {
        map = &m_mapVcSmallTrackPoint;
        ids = &SmallTrackIds();
    } else if (name == "task") {
        map = &m_mapVcSpeTrackPoint;
        // Task tracks use the same ID numbers as big ones, so an ID alone does not tell which map
        // it came from.
        ids = &BigTrackIds();
    } else {
        return false;
    }

    const std::vector<std::string_view> lines = splitLines(text);
    std::size_t i = 0;
    std::size_t block = 0;
    while (i < lines.size() && startsWithDigit(lines[i])) {
        VectorTrackInfo track;
        // The header line holds the kinds themselves, not a count, so it may be of any length.
        forEachRecordField(lines[i], 0, [&track](int, const char* field) {
            track.fishTypes.push_back(toInt(field));
        });
        ++i;
        while (i < lines.size() && startsWith(lines[i], '(')) {
            TrackPoint point;
            // The position is read as whole numbers and only the angle keeps decimals. Missing
            // fields stay 0.
            forEachRecordField(lines[i], 1, [&point](int index, const char* field) {
                switch (index) {
                    case 0:
                        point.pos.x = static_cast<float>(toInt(field));
                        break;
                    case 1:
                        point.pos.y = static_cast<float>(toInt(field));
                        break;
                    case 2:
                        point.angle = toDouble(field);
                        break;
                    case 3:
                        point.param = toInt(field);
                        break;
                    default:
                        break;  // further fields are ignored
                }
            });
            track.points.push_back(point);
            ++i;
        }
        // Blocks past the end of the ID table have no ID and are left out.
        if (!track.points.empty() && block < ids->size())
            map->emplace((*ids)[block], std::move(track));
        // Counted even when the block was dropped, so that the following blocks keep their IDs.
        ++block;
        if (i < lines.size() && startsWith(lines[i], '?')) break;
    }
    return true;
}

// Pointers obtained from FindTrack or GetNextTrackPoint dangle after this call.
void FishTrack::ClearAll() {
    m_mapVcBigTrackPoint.clear();
    m_mapVcSmallTrackPoint.clear();
    m_mapVcSpeTrackPoint.clear();
    m_mapVcMonsterTrackPoint.clear();
    m_mapVcGrampusTrackPoint.clear();
}

void FishTrack::GetTrackIDByFishType(int fishType, std::vector<int>& out) {
    idsListing(m_mapVcBigTrackPoint, fishType, out);
}

int FishTrack::GetRandTrackID(int fishType) {
    std::vector<int> ids;
    GetTrackIDByFishType(fishType, ids);
    return pickFrom(ids);
}

int FishTrack::GetTrackIDByFishTaskType(int fishType) {
    std::vector<int> ids;
    idsListing(m_mapVcSpeTrackPoint, fishType, ids);
    return pickFrom(ids);
}

const VectorTrackInfo* FishTrack::FindTrack(int trackId, bool isBig) {
    const TrackMap& map = isBig ? m_mapVcBigTrackPoint : m_mapVcSmallTrackPoint;
    auto it = map.find(trackId);
    // Map entries do not move when others are added, so the pointer holds until the entry is
    // erased.
    return it == map.end() ? nullptr : &it->second;
}

FishTrack::FishTrack(int trackId, bool isBig) {
    // An index of -1 means before the first point, so the first call to GetNextTrackPoint returns
    // point 0.
    Reset(trackId, isBig, -1);
}

bool FishTrack::Reset(int trackId_, bool isBig_, int startIndex) {
    trackId = trackId_;
    isBig = isBig_;
    index = startIndex;
    // The test is made once here; a track loaded later is not noticed until the next Reset.
    if (FindTrack(trackId, isBig))
        category = isBig ? 1 : 2;
    else
        category = 0;
    return category != 0;
}

// A step moves to the next point and returns it; a peek returns the current one without moving. On
// a track of 3 points started at -1, steps give points 0, 1 and 2, then null from there on.
const TrackPoint* FishTrack::GetNextTrackPoint(bool peek) {
    if (category == 0) return nullptr;
    const VectorTrackInfo* track = FindTrack(trackId, category == 1);
    if (!track) return nullptr;
    const int count = static_cast<int>(track->points.size());
    // A walk that ran off the end stays there rather than counting on forever.
    if ((!peek || index == -1) && index < count) ++index;
    if (index >= 0 && index < count) return &track->points[static_cast<std::size_t>(index)];
    return nullptr;
}

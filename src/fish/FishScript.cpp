/*
 * Stores timed spawn scripts and plays them back one frame at a time. Parsing turns each block of
 * the text into a list of frames, gives it an ID by its position and files it in a static map that
 * all players share. Blocks with header 1 or 2 are also entered in one of two lists for random
 * choice. A player holds just a script ID and a counter: Reset aims it, and each GetNextFrame call
 * advances the counter and hands out the entries due. The store has to be loaded before a player
 * can yield anything.
 */
#include "fish/FishScript.h"

#include "app/Random.h"
#include "fish/FishArchive.h"
#include "fish/FishDataText.h"

using namespace fishdata;

std::map<int, std::vector<ScriptFrame>> FishScript::m_mapVcScriptFrame;
std::vector<RandScriptInfo> FishScript::m_vecRandScriptID;
std::vector<RandScriptInfo> FishScript::m_vecRandScriptID2;

namespace {

// Both ends are included.
void appendRange(std::vector<int>& ids, int from, int to) {
    for (int id = from; id <= to; ++id) ids.push_back(id);
}

// Scripts whose first entry names a small kind (2 or less) draw one kind for the whole block;
// a draw (or a file kind) of 4 to 9 is then widened to one of 4 to 14.
void randomiseKinds(std::vector<ScriptFrame>& frames) {
    if (frames.empty()) return;
    auto setAll = [&frames](int kind) {
        for (ScriptFrame& f : frames) f.fishKind = kind;
    };
    if (frames[0].fishKind <= 2) setAll(static_cast<int>(Random::fraction() * 11.0f));
    // This test reads the kind the line above may have just set, so the order matters. A file kind
    // of 1 with a draw of 0.5 becomes 5, which falls in 4 to 9 and is drawn again: 0.9 then gives
    // 13. A first draw of 3 or 10 stays.
    if (frames[0].fishKind >= 4 && frames[0].fishKind <= 9)
        setAll(static_cast<int>(Random::fraction() * 11.0f + 4.0f));
}

}  // namespace

const std::vector<int>& FishScript::ScriptIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        // The order is the meaning here: block 0 is 4000, block 4 is 4004 and block 5 is 4010.
        // Adding or removing an ID in the middle renames every later block.
        const int ranges[][2] = {
            {4000, 4004}, {4010, 4016}, {4030, 4032}, {4040, 4043}, {4050, 4052}, {4070, 4071},
            {4073, 4073}, {4080, 4081}, {4090, 4096}, {4100, 4105}, {4110, 4115}, {4120, 4123},
            {4130, 4135}, {4140, 4143}, {4150, 4153}, {4160, 4163}, {4170, 4170}, {4173, 4176},
            {4180, 4187}, {4189, 4189}, {4200, 4202}, {4210, 4216}, {4220, 4225}, {4230, 4237},
            {4240, 4246}, {4250, 4252}, {4260, 4265}, {4270, 4278}, {4280, 4284}, {4290, 4298},
            {4301, 4304}, {5000, 5135}};
        for (const auto& r : ranges) appendRange(v, r[0], r[1]);
        return v;
    }();
    return ids;
}

void FishScript::LoadAllScriptData() {
    // A filled map marks the data as loaded. If the read below returns false the map stays empty,
    // so a later call tries again.
    if (!m_mapVcScriptFrame.empty()) return;
    std::string text;
    if (!FishArchive::ReadTable("script/script.dat", "script", text)) return;
    ParseScriptText(text);
}

// Expects a line starting with a digit, then its '(' lines, repeated until a '?' line or a line
// that fits neither. Call ClearAll before parsing a second text: the map keeps the scripts it has,
// while the two lists would grow by duplicates.
void FishScript::ParseScriptText(const std::string& text) {
    const std::vector<int>& ids = ScriptIds();
    const std::vector<std::string_view> lines = splitLines(text);
    std::size_t i = 0;
    std::size_t block = 0;
    int listKind = 0;  // the kind of the last frame line read, carried across blocks
    while (i < lines.size() && startsWithDigit(lines[i])) {
        const int header = toInt(lines[i]);
        ++i;
        std::vector<ScriptFrame> frames;
        while (i < lines.size() && startsWith(lines[i], '(')) {
            // A full script ends here; the '(' line left over ends the file's parse.
            if (frames.size() >= kMaxFrames) break;
            // Fields absent from the line keep the defaults of ScriptFrame.
            ScriptFrame frame;
            forEachRecordField(lines[i], 1, [&frame](int index, const char* field) {
                const int value = toInt(field);
                switch (index) {
                    case 0:
                        frame.isBig = value != 0;
                        break;
                    case 1:
                        frame.fishKind = value;
                        break;
                    case 2:
                        frame.frame = value;
                        break;
                    case 3:
                        frame.trackId = value;
                        break;
                    case 4:
                        frame.offsetX = value;
                        break;
                    case 5:
                        frame.offsetY = value;
                        break;
                    default:
                        break;  // further fields are ignored
                }
            });
            listKind = frame.fishKind;
            frames.push_back(frame);
            ++i;
        }
        // Blocks past the end of the ID table have no ID and are left out.
        if (block < ids.size()) {
            const int id = ids[block];
            // The lists are filled before the kinds are randomised, so they hold the kind written
            // in the file, which can differ from the one the stored frames carry. A block without
            // frames is listed too, with the kind carried over from an earlier block.
            if (header == 1) m_vecRandScriptID.push_back({id, listKind});
            if (header == 2) m_vecRandScriptID2.push_back({id, listKind});
            // The draw happens once, at parse time, so a script keeps its kind each time it is
            // played until the store is cleared and parsed again.
            randomiseKinds(frames);
            if (!frames.empty()) m_mapVcScriptFrame.emplace(id, std::move(frames));
        }
        // Empty blocks count as well, which keeps later blocks matched to their IDs.
        ++block;
        if (i < lines.size() && startsWith(lines[i], '?')) break;
    }

    if (m_mapVcScriptFrame.empty())
        FishArchive::Fail("script/script.dat holds no script");
    else if (m_vecRandScriptID.empty())
        FishArchive::Fail("script/script.dat holds no script block with header 1");
}

void FishScript::ClearAll() {
    m_mapVcScriptFrame.clear();
    m_vecRandScriptID.clear();
    m_vecRandScriptID2.clear();
}

bool FishScript::GetScriptInfoByID(int scriptId, std::vector<ScriptFrame>& out) {
    auto it = m_mapVcScriptFrame.find(scriptId);
    if (it == m_mapVcScriptFrame.end()) return false;
    // Replaces what out held, unlike GetNextFrame, which appends.
    out = it->second;
    return true;
}

FishScript::FishScript(int scriptId_) {
    Reset(scriptId_, 0);
}

void FishScript::Reset(int scriptId_, int startFrame) {
    scriptId = scriptId_;
    // The counter goes up before it is compared, so a start of 0 fires frame 1 first and a start
    // of 10 fires frame 11.
    nowFrameIndex = startFrame;
    scanStart = 0;
}

void FishScript::GetNextFrame(std::vector<ScriptFrame>& out) {
    auto it = m_mapVcScriptFrame.find(scriptId);
    // With an unknown script the counter stands still and out is left as it was.
    if (it == m_mapVcScriptFrame.end()) return;
    ++nowFrameIndex;
    const std::vector<ScriptFrame>& frames = it->second;
    // Scans the whole list at each step, so entries need not be sorted by frame and several can
    // share one. Past the last frame it simply adds nothing; the caller gets no end signal.
    for (std::size_t i = static_cast<std::size_t>(scanStart); i < frames.size(); ++i) {
        if (frames[i].frame == nowFrameIndex) out.push_back(frames[i]);
    }
}

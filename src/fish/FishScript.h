#pragma once

// Fish scripts: timed spawn orders that fish groups play, one frame per movement step. The
// class is both the store of every script (loaded once) and the small player a group owns.

#include <map>
#include <string>
#include <vector>

struct ScriptFrame {
    bool isBig = false;  // the track is a big track (true) or a small one
    int frame = 0;       // fires when the player reaches this frame (counted from 1)
    int trackId = 0;
    int fishKind = 0;
    int offsetX = 0;
    int offsetY = 0;
};

struct RandScriptInfo {
    int scriptId = 0;
    int fishKind = 0;
};

class FishScript {
  public:
    static std::map<int, std::vector<ScriptFrame>> m_mapVcScriptFrame;
    static std::vector<RandScriptInfo> m_vecRandScriptID;   // blocks with header 1
    static std::vector<RandScriptInfo> m_vecRandScriptID2;  // blocks with header 2

    // A script holds at most this many frame entries.
    static constexpr std::size_t kMaxFrames = 32;

    // Script IDs by the block's position in the file.
    static const std::vector<int>& ScriptIds();

    // Reads "script/script.dat" once per process. Data that yields no script, or no block
    // with header 1, ends the program (FishArchive::Fail).
    static void LoadAllScriptData();
    // Parses a script file's text into the store, then applies the same end-of-program check.
    static void ParseScriptText(const std::string& text);
    static void ClearAll();  // tests and tools

    static bool GetScriptInfoByID(int scriptId, std::vector<ScriptFrame>& out);

    explicit FishScript(int scriptId = 0);
    void Reset(int scriptId, int startFrame);
    // One step: appends (without emptying out) every entry of the next frame, in file order.
    void GetNextFrame(std::vector<ScriptFrame>& out);

    int nowFrameIndex = 0;
    int scanStart = 0;
    int scriptId = 0;
};

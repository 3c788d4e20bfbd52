// The script table of the data archive (timed spawn scripts).
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "fish/FishScript.h"

DEEPSHOT_FUZZ_TARGET(fish_scripts) {
    fuzzQuietLog();
    FishScript::ParseScriptText(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<ScriptFrame> frames;
    for (int id : FishScript::ScriptIds()) FishScript::GetScriptInfoByID(id, frames);
    FishScript::ClearAll();
}

#pragma once

#include <string>

namespace tide {
class LabelAtlas;
}

// A character-map label of the digit fonts that is there even when its font picture is not:
// the label then draws nothing but still holds its text, so screens that update and read their
// counters keep working (and a test without the asset pack sees the same texts).
tide::LabelAtlas* digitLabel(const std::string& text, const std::string& charMapFile,
                             int glyphWidth, int glyphHeight, int firstChar = '0');

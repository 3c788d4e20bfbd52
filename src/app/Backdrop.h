#pragma once

#include <string>

namespace tide {
class Node;
class Sprite;
}  // namespace tide

// A full-screen background picture centred on the visible area and scaled up just enough to
// cover it: the backgrounds are drawn for 16:9, and a taller window (4:3) would otherwise show
// black bands above and below. Null when the pack lacks the picture.
tide::Sprite* addBackdrop(tide::Node* parent, const std::string& picture, int z = 0);

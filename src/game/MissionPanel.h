#pragma once

#include <string>

namespace tide {
class LabelAtlas;
class Node;
class ProgressTimer;
class Sprite;
}  // namespace tide

// The parts the two mission panels share: a swimming animation scaled into a box, and a progress
// row of bar and "caught:target" label.
namespace MissionPanel {

// A sprite that plays `animation` forever, turned by `rotation` and scaled by
// min(1, maxHeight / height, maxWidth / width) of its first frame; an empty sprite without it.
tide::Sprite* swimmer(const std::string& animation, float rotation, float maxHeight,
                      float maxWidth);

struct Progress {
    tide::ProgressTimer* bar = nullptr;
    tide::LabelAtlas* label = nullptr;
    void show(int done, int target);
};
// A bar with its label at `x`, `y` on `panel`; the label may stand elsewhere (labelY).
Progress progressRow(tide::Node* panel, float x, float y, float labelY);

}  // namespace MissionPanel

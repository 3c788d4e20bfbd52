#pragma once

#include "tide/scene/Layer.h"

namespace tide {
class LabelAtlas;
class ProgressTimer;
class Sprite;
}  // namespace tide

// The VIP privileges: six cards with what each level gives and the recharge it needs, the
// player's progress to the next level, and a recharge button to the shop (the list for a VIP
// level, the VIP offer before).
class VIPPower : public tide::Layer {
  public:
    static VIPPower* create();
    bool init() override;
    void exit();

    // The progress label's text at level `level` with recharge total `total`.
    static std::string progressText(int level, int total);

    int getLevel() const { return _level; }
    tide::Sprite* card(int i) const { return _cards[i]; }
    tide::ProgressTimer* getBar() const { return _bar; }
    tide::LabelAtlas* getProgressLabel() const { return _progress; }

  private:
    void recharge();

    int _level = 0;
    int _total = 0;
    tide::Sprite* _cards[6] = {};
    tide::ProgressTimer* _bar = nullptr;
    tide::LabelAtlas* _progress = nullptr;
};

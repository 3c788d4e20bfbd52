#pragma once

#include "game/MissionPanel.h"
#include "tide/scene/Node.h"

namespace tide {
class LabelAtlas;
class Sprite;
}  // namespace tide

// The daily fish mission of single play: catch a number of fish of three kinds, five levels a
// day, each paying coins and a tenth as many diamonds. The set lives in the preferences
// ("missionLevel", "fishKind1..3", "fishNum1..3", "missionTime") and starts again at level 1
// when a panel is made after the stored UTC midnight; catches across midnight keep the set.
class Mission : public tide::Node {
  public:
    static constexpr int kLevels = 5;
    static constexpr int kRows = 3;

    // Null when the day's five levels are done.
    static Mission* create();
    bool init() override;

    // A fish of `fishKind` was caught by the player.
    void changeMisson(int fishKind);
    // A fresh set of kinds (0..6, 7..13, 14..20) with nothing caught, stored.
    void resetData();
    void checkSuc();
    void nextMission();

    // Fish to catch of each kind at level 1..5, and the coins the level pays.
    static int targetFor(int level);
    static int coinsFor(int level);

    // The panel's picture size (the node stands at its centre).
    tide::Size panelSize() const;
    int level() const { return _level; }
    int kind(int row) const { return _kinds[row]; }
    int caught(int row) const { return _counts[row]; }
    const MissionPanel::Progress& progress(int row) const { return _progress[row]; }

  private:
    void loadStored();
    void showRows(float maxHeight, float maxWidth);

    int _level = 1;
    int _kinds[kRows] = {};
    int _counts[kRows] = {};
    tide::Sprite* _panel = nullptr;
    tide::LabelAtlas* _levelLabel = nullptr;
    tide::Sprite* _fish[kRows] = {};
    MissionPanel::Progress _progress[kRows];
};

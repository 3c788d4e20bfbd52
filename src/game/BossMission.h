#pragma once

#include "game/MissionPanel.h"
#include "tide/scene/Node.h"

// The boss mission of the newest single-play room: catch (unlockRoomNum + 2) / 3 bosses there to
// unlock the next room. Progress is the preference "bossNum"; "unlockRoomNum" counts the rooms
// open.
class BossMission : public tide::Node {
  public:
    static constexpr int kLastUnlock = 11;

    // Null once every room is open.
    static BossMission* create();
    bool init() override;

    // A boss was caught by the player.
    void changeMisson();

    static int targetFor(int unlockedRooms) { return (unlockedRooms + 2) / 3; }
    const MissionPanel::Progress& progress() const { return _progress; }
    // The panel's picture size (the node stands at its centre).
    tide::Size panelSize() const { return _panelSize; }

  private:
    MissionPanel::Progress _progress;
    tide::Size _panelSize;
};

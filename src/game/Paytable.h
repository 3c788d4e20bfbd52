#pragma once

#include <string>
#include <vector>

#include "tide/scene/Layer.h"

// The paytable of the play scene: every fish kind the room can show, with its picture, its value
// in cannon units and what it pays at the multiplier in hand (the bosses their range, the
// double-time fish its double time). The values come from the payout rule itself. It is a
// standard pop-up: it keeps the touches and keys while it is open (the back key and its close
// button close it), and play goes on beneath it; closing it removes it, so nothing of it stays in
// the way of a shot.
class Paytable : public tide::Layer {
  public:
    static constexpr int kTag = 1310;
    static constexpr int kZOrder = 1000;

    struct Entry {
        int kind = 0;
        std::string picture;  // a picture, or the swimming animation whose first frame shows
        bool animation = false;
        int lowUnits = 0, highUnits = 0;  // the payout in cannon units
        int lowCoins = 0, highCoins = 0;  // at the multiplier
    };
    // What a room (0-based; above 11 a match or duel room) of the way to play `mode` shows.
    static std::vector<Entry> entries(int mode, int room, int cannonValue);

    static Paytable* create(int mode, int room, int cannonValue);
    bool init(int mode, int room, int cannonValue);

    // Opens the paytable over `scene` unless it is open already.
    static void open(tide::Node* scene, int mode, int room, int cannonValue);
    // Closes it if it is open; false when there was none.
    static bool close(tide::Node* scene);

    const std::vector<Entry>& getEntries() const { return _entries; }

  private:
    std::vector<Entry> _entries;
};

#pragma once

#include <string>
#include <vector>

#include "tide/base/Geometry.h"
#include "tide/scene/Node.h"

namespace tide {
class Node;
}

// The built-in player of --autoplay. It goes through the real screens by touching them (the start
// button, the hall's single-room entry), then plays: it aims at live fish, taps and holds, switches
// multipliers now and then, closes the shop when the coins run out, leaves the room after a while
// through the quit button and its confirmation, and comes back.
class Autoplay {
  public:
    // Starts the player on the Director's scheduler; it stays for the rest of the run.
    static void start(int room = 0);
    static void stop();

    // The ways to play it visits in turn, one visit each, round and round ("single", "match",
    // "duel"); "hall" stops in the hall and leaves it alone once its pop-ups are closed.
    static bool isRouteWord(const std::string& word);
    static void setRoute(const std::vector<std::string>& route);

    // The --stats line of the run so far.
    static std::string statsLine();

    // The player's finger, for its steps in other files: a tap at `at` (lifting on the next
    // frame), and a tap on the first enabled, visible menu item under `root` named or labelled
    // `text` (any item for ""); false when there is none.
    static void press(const tide::Vec2& at);
    static bool tapItem(tide::Node* root, const std::string& text);
    static tide::Vec2 worldCentre(tide::Node* node);
    // The first node of type T below `root` (depth first), null for none.
    template <typename T>
    static T* find(tide::Node* root) {
        if (!root) return nullptr;
        for (tide::Node* child : root->getChildren()) {
            if (T* t = dynamic_cast<T*>(child)) return t;
            if (T* t = find<T>(child)) return t;
        }
        return nullptr;
    }
    // A message pop-up below `root` that closes with a tap gets one; false when there is none.
    static bool closeMessage(tide::Node* root);

    // Frames spent on each screen before touching it.
    static constexpr int kFramesPerScreen = 30;
    // Frames in a room before the player leaves it (then it comes back).
    static constexpr int kFramesPerVisit = 60 * 25;
};

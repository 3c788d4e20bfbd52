#pragma once

#include <functional>

namespace tide {
class Node;
class Scene;
}  // namespace tide

// What the hall's four pages share: sliding in and out by the screen height, the back control
// that returns to the carousel, and leaving the hall for a room.
namespace HallPage {

constexpr float kSlideSeconds = 0.5f;
constexpr const char* kBackName = "back";

// Shows the page and slides it up to its rest position.
void arrive(tide::Node* page);
// Asks the hall for `targetPage` ("HALLSCENE"), slides the page down by the screen height, runs
// `whenDown` (if any) and hides the page.
void leave(tide::Node* page, int targetPage, std::function<void()> whenDown = nullptr);
// The back button "hall_exit.png" (named kBackName) at (45, height - 130): button sound, then
// leave for page 1.
void addBackButton(tide::Node* page);

// The height of the hall's bottom row of buttons: a tenth of the screen's, but never higher
// than on the 576-point design screen, since its bar keeps its place at the foot of the screen.
float bottomRowY(float height);

// Where a page's content fits between the hall's bars: it spans `below` points under its
// reference point and `above` over it at scale 1, and stands at `preferredY` when that keeps it
// between the bottom row of buttons and the top bar (`nearCorners`: it also reaches the right
// end, where the start button stands). On a short screen (21:9) it shrinks and is centred
// between the bars.
struct Fit {
    float y;
    float scale;
};
Fit fitBetweenBars(float height, float preferredY, float below, float above, bool nearCorners,
                   float scale = 1.0f);

// Ends the hall for the scene `next` makes: the layer's actions, children and callbacks go,
// every listener is cleared, and only then is the next scene built (so the listeners it
// registers survive) and run.
void leaveHall(tide::Node* layer, const std::function<tide::Scene*()>& next);

}  // namespace HallPage

#pragma once

#include <string>

#include "tide/scene/Layer.h"

namespace tide {
class Label;
class Touch;
class Event;
}  // namespace tide

// The message pop-up: a framed text of one or more lines ('#' separates them) with a title and,
// by kind, a sound, a coin burst, a close button or an automatic close.
//   1 congratulation (sound, coins, closes after 3 s or on a tap)
//   2 notice (closes after 3 s or on a tap)
//   3 confirmation that stays (close button or a tap)
//   4 congratulation without coins (sound, closes after 3 s or on a tap)
//   7, 8 boxes that only the caller's own button closes
// The background is child tag 1, so callers can add their own buttons to it.
// Over another pop-up (one whose dimming layer is shown) it dims that pop-up with a dimmer of its
// own, child kDimmerTag, so that it reads as the one on top.
class Gongxi : public tide::Layer {
  public:
    static constexpr int kBackgroundTag = 1;
    // The panel (with its message and ribbon) stands above the coin burst of kind 1.
    static constexpr int kPanelZ = 10;
    static constexpr int kCoinsZ = 5;
    static constexpr int kDimmerZ = 0;
    static constexpr int kDimmerTag = 2;
    static constexpr int kDimmerOpacity = 150;

    static Gongxi* create(int kind, const std::string& text);
    bool init(int kind, const std::string& text);

    void onEnter() override;
    void exit();
    void gongxiCD(float dt);

    bool onTouchBegan(tide::Touch* touch, tide::Event* event);
    void onTouchMoved(tide::Touch* touch, tide::Event* event) {}
    void onTouchEnded(tide::Touch* touch, tide::Event* event);

    // Height of text line j of n + 1 lines (n '#' characters) on a background h high.
    static float lineY(int kind, int hashCount, int line, float height);
    static bool closesByTap(int kind) { return kind <= 6; }
    static bool closesByItself(int kind) { return kind == 1 || kind == 2 || kind == 4; }

    int getKind() const { return kind; }
    int getCloseTicks() const { return closeTicks; }
    bool isClosing() const { return _closing; }

    tide::Size visibleSize;
    int closeTicks = 2;
    tide::Label* lineLabel = nullptr;
    tide::Vec2 touchBegin;
    tide::Vec2 touchEnd;
    int kind = 0;

  private:
    void close();
    bool _closing = false;
    float _fit = 1;  // below 1 where the screen is too short for the panel (21:9)
};

#pragma once

#include "tide/scene/Layer.h"

class HallRoomNode;

namespace tide {
class Touch;
}

// Page 1 of the hall: the carousel of the three play modes. The front card leads to the single
// rooms (page 2), the match rooms (page 3) or the duel rooms (page 4).
class HallRoom : public tide::Layer {
  public:
    static HallRoom* create();
    bool init() override;

    // The remembered front card: "hall_room_index" clamped to 0..2.
    static int returnRoomId();

    void displayRoom(int index);
    void showLastRoom();
    void showNextRoom();
    void enterRoom(int index);
    // The hall brings the page back (page 1 asked for); it can enter a mode again.
    void arrive();

    bool onTouchBegan(tide::Touch* touch);
    void onTouchEnded(tide::Touch* touch);
    // A card pressed without a pointer (the focus ring): as a tap on it.
    void pressCard(int i);

    int getCurrentIndex() const { return _index; }
    bool isReady() const { return _ready; }
    HallRoomNode* card(int index) const { return _cards[index]; }

    // Where a card stands and at what scale: in front (kFront) or on the left or right side.
    // Where the screen is too short for the cards (21:9), they shrink so that each card from its
    // title up stays between the hall's bars (HallPage::fitBetweenBars).
    enum Slot { kFront, kLeft, kRight };
    struct Spot {
        tide::Vec2 at;
        float scale;
    };
    static Spot spot(const tide::Size& visible, Slot slot);

    // A drag longer than this (points, either way) turns the carousel; a shorter one is a tap.
    static constexpr float kSwipe = 8.0f;
    static constexpr float kSlideSeconds = 0.5f;

  private:
    HallRoomNode* _cards[3] = {nullptr, nullptr, nullptr};
    int _index = 0;
    bool _ready = true;
    tide::Size _size;
    tide::Vec2 _down;
};

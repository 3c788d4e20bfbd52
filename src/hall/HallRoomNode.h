#pragma once

#include "tide/scene/Node.h"

namespace tide {
class Sprite;
}

// One card of the play-mode carousel: 1 single play, 2 match, 3 duel. The card in front comes
// alive (its boss swims, its lights turn); the others stand still.
// The card's reference point is its horizontal centre, 150 points above its bottom edge: the card
// spans 300 by 500 points around it at scale 1.
class HallRoomNode : public tide::Node {
  public:
    static HallRoomNode* create(int id);
    bool init(int id);

    int getRoomId() const { return _roomId; }
    void setRoomId(int id) { _roomId = id; }

    void move_up();
    void stop_down();
    bool isAlive() const { return _alive; }
    // The card's frame in scene coordinates (what must keep clear of the hall's bars).
    tide::Rect cardBox() const;
    // The title ribbon in scene coordinates.
    tide::Rect titleBox() const;

  private:
    int _roomId = 1;
    bool _alive = false;
    tide::Sprite* _frame = nullptr;
    tide::Sprite* _title = nullptr;
    tide::Sprite* _boss = nullptr;
    tide::Sprite* _ring = nullptr;
    tide::Sprite* _titleLight = nullptr;
    tide::Sprite* _spotLeft = nullptr;
    tide::Sprite* _spotRight = nullptr;
};

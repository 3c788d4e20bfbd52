#pragma once

#include "tide/scene/Node.h"

// One match-room card of the hall's match page: the room's picture and title, and the prizes of
// places 1 to 3 in coins and diamonds. The entrants shown for the room are drawn when the card is
// built, more for the richer rooms.
class HallBisaiRoom : public tide::Node {
  public:
    static HallBisaiRoom* create(int id);
    bool init(int id);

    int getRoomId() const { return roomId; }
    void setRoomId(int id) { roomId = id; }
    int getPersonNum() const { return personNum; }
    void setPersonNum(int n) { personNum = n; }

    // The entrants drawn for room `id` (1..4) with the uniform draw r in [0, 1).
    static int drawPersonNum(int id, float r);

  private:
    int roomId = 1;
    int personNum = 500;
};

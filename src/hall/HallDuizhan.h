#pragma once

#include "tide/scene/Layer.h"

namespace tide {
class MenuItem;
class Sprite;
}  // namespace tide

// Page 4 of the hall: the four duel rooms as cards in a two-by-two grid. A tap on a card selects
// it (its glow fades in and pulses); a tap on the selected card, or the start button, enters when
// the player holds the room's entry coins: the opponent is drawn and the duel lobby replaces the
// hall. A refusal shows its notice and changes nothing else.
class HallDuizhan : public tide::Layer {
  public:
    static constexpr int kRooms = 4;
    static constexpr int kRefusalTag = 997;

    struct Room {
        int entryCoins;
        int cannonLevel;  // both the lowest and the highest
    };
    static const Room kRoomTable[kRooms];

    static HallDuizhan* create();
    bool init() override;

    void initRooms();
    void moveup(int room);
    // The quick choice by the player's coins.
    static int returnRoom();
    // A card was touched: an unselected one is selected, the selected one enters.
    void enterRoom(tide::Ref* card);
    // The hall's start button on this page: the quick choice, entered without selecting.
    void speedEnterRoom();

    int getSelectedRoom() const { return _selected; }
    tide::MenuItem* getCard(int room) const { return _cards[room]; }
    tide::Sprite* getGlow(int room) const { return _glows[room]; }

  private:
    void enter(int room);

    tide::Size _size;
    tide::MenuItem* _cards[kRooms] = {};
    tide::Sprite* _glows[kRooms] = {};
    tide::Sprite* _pulse = nullptr;
    int _selected = -1;
};

#pragma once

#include "tide/scene/Layer.h"
#include "tide/ui/ScrollView.h"

namespace tide {
class Sprite;
class Touch;
}  // namespace tide

// Page 2 of the hall: the twelve single-play rooms side by side in a horizontal list. The room
// in the centre is highlighted; a drag moves the list and it snaps back to the nearest room; a
// tap on the centre room enters it, a tap on a neighbour steps to it.
class GameHallLayer1 : public tide::Layer, public tide::ui::ScrollViewDelegate {
  public:
    static GameHallLayer1* create();
    bool init() override;

    static constexpr int kRooms = 12;
    static constexpr float kItemWidth = 363;
    static constexpr float kItemHeight = 334;
    static constexpr float kSpacing = 0;
    static constexpr float kPitch = kItemWidth + kSpacing;
    // A touch that moves less than this (points) is a tap.
    static constexpr float kTapSlop = 7.0f;
    // Tag of the room pop-ups ("roomGao", "paotaidi") on the hall.
    static constexpr int kPopupTag = 995;

    void displayRoom(int n);
    void checkRooms();
    void enterFishManage(int index);
    void speedEnterRoom();
    // A room pressed without a pointer (the focus ring): as a tap on it.
    void pressRoom(int i);
    void moveToLeft();
    void moveToRight();
    void canMove();
    void hall_gengzheng();
    void hall_room_moveUp();
    void hall_room_moveDown();
    void update(float dt) override;

    bool onTouchBegan(tide::Touch* touch);
    void onTouchMoved(tide::Touch* touch);
    void onTouchEnded(tide::Touch* touch);

    // The room a snap settles on for container x `containerX` (1..12).
    static int snapRoom(float containerX, bool direction);

    int getCurrentRoom() const { return _current; }
    bool isUnlocked(int index) const { return index >= 0 && index < kRooms && _unlocked[index]; }
    bool isSnapped() const { return _snapped; }
    bool isScrolling() const { return _scrolling; }
    tide::Node* getContainer() const;
    tide::Sprite* roomItem(int index) const { return _items[index]; }
    // The centre of the list on the screen.
    tide::Vec2 listCentre() const;

  private:
    void slideOneRoom(bool toRight);
    void buildItem(int index);
    void tintItem(int index, const tide::Color3B& color);
    void scaleByDistance();
    // The pop-ups of the list go on the hall, above its bars.
    tide::Node* popupHost();
    void showRoomLocked();
    void showCannonTooLow();
    void leaveForRoom();

    tide::Size _size;
    // The room in front at full size and its centre's height: below 1 and lower where the
    // screen is too short for a whole room between the hall's bars (21:9).
    float _itemScale = 1;
    float _listY = 0;
    tide::ui::ScrollView* _scroll = nullptr;
    tide::Sprite* _items[kRooms] = {};
    int _unlocked[kRooms] = {};
    int _current = 1;
    bool _scrolling = false;
    bool _snapped = false;
    bool _touchHeld = false;
    bool _direction = false;
    float _previousX = -1;
    float _currentX = -1;
    bool _havePrevious = false;
    tide::Vec2 _down;
};

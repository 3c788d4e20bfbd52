#pragma once

#include "tide/scene/Layer.h"

class HallBisaiRoom;

namespace tide {
namespace ui {
class PageView;
}
}  // namespace tide

// Page 3 of the hall: the four match rooms as pages of a page view, turned by dragging or by the
// two arrows, each with its ENTER button. Entering checks the room's VIP, level, coin floor and
// (rooms 1 and 2) coin ceiling, fixes the room's cannon range, draws the three opponents and
// replaces the hall with the match lobby. A refusal shows its notice and changes nothing else.
class HallBisai : public tide::Layer {
  public:
    static constexpr int kRooms = 4;
    static constexpr int kVipNoticeTag = 999;
    static constexpr int kRefusalTag = 998;

    static HallBisai* create();
    bool init() override;

    void initRooms();
    void displayRoom(int page);
    void showLastRoom();
    void showNextRoom();
    void pageViewEvent();
    // The quick choice by the player's coins (and VIP for the richest).
    static int returnRoomId();
    // The hall's start button on this page.
    void speedEnterRoom();
    void enterRoom(int room);

    int getCurrentPage() const { return _page; }
    HallBisaiRoom* getRoomCard(int room) const { return _cards[room]; }
    tide::ui::PageView* getPageView() const { return _pages; }
    tide::Node* getArrow(bool next) const { return _arrows[next ? 1 : 0]; }

  private:
    tide::Node* popupHost();
    void refuse(const std::string& text);

    tide::Size _size;
    tide::ui::PageView* _pages = nullptr;
    HallBisaiRoom* _cards[kRooms] = {};
    tide::Node* _arrows[2] = {};
    int _page = 0;
};

#pragma once

#include <string>
#include <vector>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

namespace tide {
class EventCustom;
class LabelAtlas;
class MenuItemSprite;
class Sprite;
}  // namespace tide

// The free-gold panel of the hall, with up to three pages chosen by tabs: two share targets (a
// share the host reports pays 1000 coins and 50 diamonds once a day each; the desktop reports
// none, so the page offers no reward and its buttons say where sharing works), twelve gift boxes around a clock (one
// per two hours of the UTC+8 day, the 00:00, 06:00, 12:00 and 18:00 boxes for VIP players
// only) that pay by the recharge total, and the rating page that opens the store page (the hall
// pays its 888 coins when the game comes back). Its clock starts from the time at opening (the
// server's when it has answered) and runs on its own; crossing midnight resets the day's flags.
class FreeGold : public tide::Layer {
  public:
    static FreeGold* create();
    bool init() override;

    void select(tide::Ref* sender);
    void lingqu(tide::Ref* sender);
    void fenxiangSuc(tide::EventCustom* event);
    void updateJishi(float dt);
    void updateZD();
    void updateFX();
    std::string returnTimeLabel() const;
    void initFX();
    void initZD();
    void initPL();
    void exit();

    // The range a gift box pays by the recharge total (the VIP steps): {low, high}.
    static void giftRange(int rechargeTotal, int* low, int* high);
    static bool isVipBox(int slot) { return slot % 3 == 0; }
    // Opens the store page for the rating; replaced by tests. False when it was refused.
    static bool (*openStorePage)(const std::string& url);

    int getCurrentSlot() const { return currentSlot; }
    tide::MenuItemSprite* box(int slot) const { return boxButtons[static_cast<size_t>(slot)]; }
    tide::MenuItemSprite* shareButton(int i) const { return shareButtons[static_cast<size_t>(i)]; }
    tide::Sprite* page(int tab) const;
    tide::Sprite* getArrow() const { return arrow; }
    tide::Node* getTabs() const { return _tabs; }

    tide::Size visibleSize;
    tide::Vec2 visibleOrigin;
    tide::Sprite* panel = nullptr;
    tide::Sprite* tabShare = nullptr;
    tide::Sprite* tabGifts = nullptr;
    tide::Sprite* tabRating = nullptr;
    tide::Sprite* pageShare = nullptr;
    tide::Sprite* pageGifts = nullptr;
    tide::Sprite* pageRating = nullptr;
    std::vector<tide::MenuItemSprite*> shareButtons;
    tide::Vec2 boxPositions[12];
    std::string slotTimes[12];
    tide::Sprite* arrow = nullptr;
    std::vector<tide::MenuItemSprite*> boxButtons;
    int currentSlot = 0;
    int clockHour = 0;
    int clockMinute = 0;
    int clockSecond = 0;
    tide::LabelAtlas* clockLabel = nullptr;

  private:
    void bobArrow();
    void markSlot(int slot, bool taken);
    void notice(const char* key);

    tide::Node* _tabs = nullptr;
    tide::MenuItemSprite* _tabItems[3] = {};
    OwnedListeners _events;
};

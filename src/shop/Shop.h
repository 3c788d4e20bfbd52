#pragma once

#include <vector>

#include "app/OwnedListeners.h"
#include "shop/ShopCredit.h"
#include "tide/scene/Layer.h"

namespace tide {
class Event;
class EventCustom;
class Sprite;
class Touch;
}  // namespace tide

// The shop pop-up in its five modes:
//   1 the item list in the hall (also after the starter panel closes for the first time)
//   2 the item list in a room (the shop buttons, shooting without coins)
//   4 the VIP offer in the hall, 5 the VIP offer in a room
//   6 the starter pack in the hall
// It asks the host to sell an item (or the payment choice when a web provider is on) and
// credits the purchase when its report ("BUYRESULT") comes back: once, and only to the shop that
// asked (ShopCredit::Pending). Congratulations go on the shop's parent; a VIP or starter purchase
// closes the shop through exit(), so the starter panel's follow-up still opens the list.
class Shop : public tide::Layer {
  public:
    static constexpr int kLoadingTag = 101;
    static constexpr const char* kChooseName = "choosepay";
    static constexpr float kTouchBand = 230;  // list touches within this of the middle height
    static constexpr float kTapTravel = 8;    // a buy moves less than this sideways
    static constexpr float kCardScale = 0.95f;

    static Shop* create(int mode, bool startAtDiamonds);
    bool init(int mode, bool startAtDiamonds);

    void buyYuBi(int item);
    void buyYuBiSuc(tide::EventCustom* event);
    // Credits the report of `item` (-1 a failure) as the "BUYRESULT" listener does.
    void onBuyResult(int item);
    void exit();

    bool onTouchBegan(tide::Touch* touch, tide::Event* event);
    void onTouchMoved(tide::Touch* touch, tide::Event* event);
    void onTouchEnded(tide::Touch* touch, tide::Event* event);

    int getMode() const { return mode; }
    bool startsAtDiamonds() const { return startAtDiamonds; }
    const std::vector<tide::Sprite*>& getCards() const { return cards; }
    tide::Node* getPanel() const { return _panel; }
    // Where this shop's goods go: the room's station in modes 2 and 5, the hall otherwise.
    ShopCredit::Into destination() const;
    // Modes outside 1, 2, 4, 5, 6 open the hall's list.
    static int clampMode(int mode);

  private:
    void buildList();
    void buildVipOffer();
    void buildStarterPanel();
    void buyDirect(int item);
    // Lets go of the held card (back to its resting scale); returns its item, -1 for none.
    int releaseCard();

    int mode = 1;
    bool startAtDiamonds = false;
    std::vector<tide::Sprite*> cards;  // children of the list's container
    tide::Vec2 touchDown;
    tide::Vec2 touchNow;
    int touchedCard = -1;
    tide::Size cardSize{188, 268};

    tide::Node* _panel = nullptr;
    OwnedListeners _events;
    bool _closed = false;
};

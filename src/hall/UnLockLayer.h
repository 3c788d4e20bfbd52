#pragma once

#include <vector>

#include "tide/scene/Layer.h"

class UnlockRoom;

namespace tide {
namespace ui {
class ScrollView;
}
class Sprite;
}  // namespace tide

// The hall's multiplier unlocking screen: the twenty multipliers as cards in a strip that scrolls
// sideways, and the next locked one bought for diamonds once the player's level allows it.
// Unlocking goes strictly in order; "gameMaxPao.txt" counts the multipliers unlocked.
class UnLockLayer : public tide::Layer {
  public:
    static constexpr int kCards = 20;
    static constexpr float kWindowWidth = 790;
    static constexpr float kWindowHeight = 350;
    // A touch that moves this far scrolls instead of tapping.
    static constexpr float kTapSlop = 8;

    static UnLockLayer* create(int fromHall);
    bool init(int fromHall);

    void openRooms(float dt);
    // Card 0..19 (multiplier cardIndex + 1) was tapped.
    void unlock(int cardIndex);
    void quShengji(float dt);

    bool onTouchBegan(const tide::Vec2& location);
    void onTouchEnded(const tide::Vec2& location);
    // The card under a point of the screen, -1 for none (outside the window, between cards).
    int cardAt(const tide::Vec2& location) const;

    const std::vector<UnlockRoom*>& getCards() const { return _cards; }
    tide::ui::ScrollView* getScrollView() const { return _scroll; }
    bool isBusy() const { return _busy; }

  private:
    // Lets go of the held card (back to its resting scale); returns its index, -1 for none.
    int releaseCard();

    tide::Sprite* _panel = nullptr;
    tide::ui::ScrollView* _scroll = nullptr;
    tide::Node* _strip = nullptr;
    std::vector<UnlockRoom*> _cards;
    int _touched = -1;
    tide::Vec2 _touchDown;
    bool _busy = false;
};

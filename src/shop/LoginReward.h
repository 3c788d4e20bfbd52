#pragma once

#include "tide/scene/Layer.h"

namespace tide {
class FiniteTimeAction;
class MenuItemSprite;
class Sprite;
}  // namespace tide

// The daily login reward: a seven-day cycle of cards whose coins grow with the day and the VIP
// level, and one claim button. It asks for the server time when it opens and pays only with
// that time known, counting days in UTC+8. It stays until the claim is pressed, then goes,
// whether the reward was paid or refused.
class LoginReward : public tide::Layer {
  public:
    static LoginReward* create(int day);
    bool init(int day);

    // The claim button.
    void addYubi(tide::Ref* sender);
    // The entrance of card `index` (0..6).
    tide::FiniteTimeAction* returnAction(int index);

    // What day `day` of the cycle pays at VIP level `vipLevel`.
    static int coinsFor(int day, int vipLevel) { return day * 500 * (vipLevel + 1); }
    static int diamondsFor(int day) { return day * 20; }
    // Why a claim at server time `now` with the stored due time `prevTime` pays nothing: the
    // message key, or null when it pays.
    static const char* refusal(int now, int prevTime);

    int getLoginDay() const { return loginDay; }
    tide::Sprite* card(int index) const { return _cards[index]; }
    tide::MenuItemSprite* claimButton() const { return _claim; }

    tide::Size visibleSize;
    int loginDay = 1;

  private:
    tide::Sprite* _cards[7] = {};
    tide::MenuItemSprite* _claim = nullptr;
    bool _claimed = false;
};

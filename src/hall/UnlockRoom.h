#pragma once

#include "tide/scene/Node.h"

namespace tide {
class LabelAtlas;
class Sprite;
}  // namespace tide

// One card of the multiplier unlocking screen: multiplier `Kind` (1..20, cannon index + 1) with
// its title, cannon picture, needed level, multiplier and, while locked, its diamond price.
class UnlockRoom : public tide::Node {
  public:
    static constexpr float kWidth = 204;
    static constexpr float kHeight = 350;

    static UnlockRoom* create(int kind);
    bool init(int kind);

    // The card animation of an unlock: the cannon swells, the card turns white, lock and price go.
    void unlock();

    // Colour and scale reach the card's background and pictures.
    void setColor(const tide::Color3B& color) override;
    void setCardScale(float scale);
    float getCardScale() const;

    int getKind() const { return _kind; }
    void setKind(int kind) { _kind = kind; }
    bool getIsLock() const { return _isLock; }
    void setIsLock(bool locked) { _isLock = locked; }
    int getCustZuan() const { return _custZuan; }
    void setCustZuan(int diamonds) { _custZuan = diamonds; }
    int getNeedLevel() const { return _needLevel; }
    void setNeedLevel(int level) { _needLevel = level; }
    tide::Sprite* getBackground() const { return _background; }
    tide::Sprite* getButton() const { return _button; }
    tide::LabelAtlas* getPriceLabel() const { return _price; }

  private:
    int _kind = 1;
    bool _isLock = true;
    int _custZuan = 0;
    int _needLevel = 0;
    tide::Sprite* _background = nullptr;
    tide::Sprite* _title = nullptr;
    tide::Sprite* _cannon = nullptr;
    tide::Sprite* _lockIcon = nullptr;
    tide::Sprite* _button = nullptr;
    tide::LabelAtlas* _price = nullptr;
};

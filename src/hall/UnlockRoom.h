#pragma once

#include "hall/UnlockCard.h"
#include "tide/scene/Node.h"

namespace tide {
class LabelAtlas;
class Sprite;
}  // namespace tide

// One card of the multiplier unlocking screen: multiplier `Kind` (1..20, cannon index + 1) with
// its title, cannon picture, needed level, multiplier and, while locked, its diamond price.
class UnlockRoom : public tide::Node, public UnlockCard {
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

    tide::Sprite* getBackground() const { return _background; }
    tide::Sprite* getButton() const { return _button; }
    tide::LabelAtlas* getPriceLabel() const { return _price; }

  private:
    tide::Sprite* _background = nullptr;
    tide::Sprite* _title = nullptr;
    tide::Sprite* _cannon = nullptr;
    tide::Sprite* _lockIcon = nullptr;
    tide::Sprite* _button = nullptr;
    tide::LabelAtlas* _price = nullptr;
};

#pragma once

#include "hall/UnlockCard.h"
#include "tide/scene/Node.h"

namespace tide {
class Sprite;
}

// One card of the skill-cannon screen: `Kind` 1, 3, 5 are the area cannon's tiers, 6, 8, 10 the
// laser's; the level number is Kind (area) or Kind - 5 (laser).
class UnlockWeaponRoom : public tide::Node, public UnlockCard {
  public:
    static UnlockWeaponRoom* create(int kind);
    bool init(int kind);

    void setColor(const tide::Color3B& color) override;
    void setCardScale(float scale);

    bool isLaser() const { return _kind > 5; }

  private:
    tide::Sprite* _background = nullptr;
};

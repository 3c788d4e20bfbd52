#pragma once

#include "tide/scene/Node.h"

namespace tide {
class Sprite;
}

// One card of the skill-cannon screen: `Kind` 1, 3, 5 are the area cannon's tiers, 6, 8, 10 the
// laser's; the level number is Kind (area) or Kind - 5 (laser).
class UnlockWeaponRoom : public tide::Node {
  public:
    static UnlockWeaponRoom* create(int kind);
    bool init(int kind);

    void setColor(const tide::Color3B& color) override;
    void setCardScale(float scale);

    int getKind() const { return _kind; }
    void setKind(int kind) { _kind = kind; }
    bool getIsLock() const { return _isLock; }
    void setIsLock(bool locked) { _isLock = locked; }
    int getCustZuan() const { return _custZuan; }
    void setCustZuan(int diamonds) { _custZuan = diamonds; }
    int getNeedLevel() const { return _needLevel; }
    void setNeedLevel(int level) { _needLevel = level; }
    bool isLaser() const { return _kind > 5; }

  private:
    int _kind = 1;
    bool _isLock = true;
    int _custZuan = 0;
    int _needLevel = 1;
    tide::Sprite* _background = nullptr;
};

#pragma once

// What a card of the two unlocking screens knows about itself: what it unlocks (`Kind`), whether
// it was locked when the screen opened, its diamond price and the player level it needs.
class UnlockCard {
  public:
    int getKind() const { return _kind; }
    void setKind(int kind) { _kind = kind; }
    bool getIsLock() const { return _isLock; }
    void setIsLock(bool locked) { _isLock = locked; }
    int getCustZuan() const { return _custZuan; }
    void setCustZuan(int diamonds) { _custZuan = diamonds; }
    int getNeedLevel() const { return _needLevel; }
    void setNeedLevel(int level) { _needLevel = level; }

  protected:
    int _kind = 1;
    bool _isLock = true;
    int _custZuan = 0;
    int _needLevel = 1;
};

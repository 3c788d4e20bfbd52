#pragma once

#include <vector>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

namespace tide {
class Label;
class MenuItemSprite;
class Sprite;
}  // namespace tide

// The player's profile card: avatar, name, title by level, coins and diamonds, VIP status, a
// short battle summary (bosses and match podium places), the owned special cannons, and buttons
// to edit the profile, to upgrade (the VIP offer, or the shop for a VIP) and to open the battle
// record. It reads the stored state once when it opens; only the name and avatar follow the
// profile editor ("BAGFRESHNAME").
class Bag : public tide::Layer {
  public:
    static Bag* create();
    bool init() override;

    void exit();
    void refreshPeople();

    // The title picture number of a level: 10 above 50, else (level - 1) / 5 + 1 (level 1..).
    static int titleForLevel(int level);
    // The scale that fits a picture of w x h into a cell (75 points at most each way).
    static float cellScale(float width, float height);
    // The two counters of the battle summary: bosses of the single rooms and podium places of
    // the match rooms.
    static void battleSummary(int* bosses, int* podiums);

    tide::Sprite* itemPicture(int cell) const;
    tide::Sprite* getAvatar() const { return avatar; }
    tide::Label* getNameLabel() const { return nameLabel; }
    tide::Sprite* getTitle() const { return titleSprite; }

    int vip = 0;
    tide::Size visibleSize;
    tide::Vec2 visibleOrigin;
    tide::Sprite* panel = nullptr;
    std::vector<tide::Sprite*> itemCells;
    tide::Sprite* avatar = nullptr;
    tide::Label* nameLabel = nullptr;
    tide::Sprite* titleSprite = nullptr;

  private:
    void openEditor();
    void upgrade();
    void buildItems(tide::Node* card);

    tide::MenuItemSprite* _avatarButton = nullptr;
    std::vector<tide::RefPtr<tide::Sprite>> _retainedCells;
    OwnedListeners _events;
};

#pragma once

#include <string>
#include <vector>

#include "tide/scene/Layer.h"
#include "tide/ui/EditBox.h"

namespace tide {
class Sprite;
}

// The profile pop-up: a display name, typed (and refused when it holds a banned word of the
// message table) or drawn by the dice from the name list, and one of eight avatars. Name and
// avatar are stored at once; closing it tells the hall and the bag to show them.
class InitPlayer : public tide::Layer, public tide::ui::EditBoxDelegate {
  public:
    static InitPlayer* create();
    bool init() override;

    void suijiName();
    void chooseAvatar(int index);  // 0..7
    void exit();
    // The name box reported the end of input.
    void editBoxEditingDidEnd(tide::ui::EditBox* box) override;

    // The dice's name number for a uniform r in [0, 1): 1..2999.
    static int diceNumber(double r);
    // The banned words of the message table found in `name` (plain byte search), in table
    // order; empty entries never match.
    static std::vector<std::string> bannedWordsIn(const std::string& name);

    tide::ui::EditBox* getNameBox() const { return _nameBox; }
    const std::vector<tide::Sprite*>& getTicks() const { return _ticks; }

    static constexpr int kNameLength = 7;
    static constexpr int kBannedWords = 312;
    static constexpr int kNames = 2999;

  private:
    tide::ui::EditBox* _nameBox = nullptr;
    std::vector<tide::Sprite*> _ticks;  // one per avatar, children of the panel
};

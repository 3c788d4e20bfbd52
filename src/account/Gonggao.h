#pragma once

#include <string>

#include "tide/scene/Node.h"

namespace tide {
class RichText;
}

// The winner ticker of the play scene: on its strip, a line with a random player's name and
// either a jackpot win of a random level (mode 1: coins and diamonds of that level's row) or the
// boss-hunt line (other modes) crosses once from right to left in 15 s; then the ticker removes
// itself.
class Gonggao : public tide::Node {
  public:
    static Gonggao* create(int mode);
    bool init(int mode);

    struct LevelRow {
        const char* coins;  // as shown, spaces included
        const char* diamonds;
        tide::Color3B colour;
    };
    // The row of level 1..4.
    static const LevelRow& levelRow(int level);
    // The level of a raw 48-bit draw: int(r / 2^31 x 4 + 1), 5 read as 4.
    static int levelForDraw(long raw);
    // The name number of a raw draw: int(r / 2^31 x 2999).
    static int nameForDraw(long raw);

    tide::RichText* getLine() const { return _line; }
    int getLevel() const { return _level; }

    static constexpr float kCrossingSeconds = 15.0f;

  private:
    tide::RichText* _line = nullptr;
    int _level = 0;  // 0 outside mode 1
};

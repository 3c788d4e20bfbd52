#pragma once

#include "game/MatchPlayer.h"

// The duel lobby: the match lobby's code with the duel's rules (two cards, the VS picture, a
// shorter wait and no passing-entrant banners).
class MatchPlayer1 : public MatchPlayer {
  public:
    MatchPlayer1() : MatchPlayer(kDuelRules) {}
    static tide::Scene* createScene();
    static MatchPlayer1* create();
};

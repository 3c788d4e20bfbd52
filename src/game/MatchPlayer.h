#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tide/scene/Layer.h"

class MatchRoom;

namespace tide {
class LabelAtlas;
class ProgressTimer;
class Scene;
class Sprite;
class Texture2D;
}  // namespace tide

// The lobby between the hall's room choice and the play scene. Seat cards fill as simulated
// participants "join" at random ticks, a bar and a counter run, and the play resources load in
// the background; the game starts once the bar has passed its threshold and all four loads are
// done (a load that fails counts as done, without its sheet). The match lobby (four cards,
// passing-entrant banners) and the duel lobby (MatchPlayer1: two cards and the VS picture) are
// one code, driven by the Rules of each.
class MatchPlayer : public tide::Layer {
  public:
    struct Rules {
        bool duel = false;
        int seats = 4;
        float waitSpan = 150, waitBase = 20;  // start wait W = trunc(rand x span + base)
        int threshold = 500;                  // enters once the tick is past it
        bool banners = true;                  // passing-entrant banners every 20 quiet ticks
    };
    static const Rules kMatchRules;
    static const Rules kDuelRules;

    // The start wait and the join tick of each seat (seat 0 the player, then robots 1..3).
    struct Timing {
        int wait = 0;
        std::vector<int> joins;
    };
    static Timing drawTiming(const Rules& rules);
    // Where the timing comes from (tests fix it); drawTiming when empty.
    static std::function<Timing(const Rules&)> timingSource;
    // Starts one background load (tests hold the completions back); the texture cache's
    // asynchronous load when empty.
    using LoadDone = std::function<void(tide::Texture2D*)>;
    static std::function<void(const std::string& file, LoadDone done)> loadSource;

    MatchPlayer() : MatchPlayer(kMatchRules) {}
    static tide::Scene* createScene();
    static MatchPlayer* create();
    bool init() override;
    ~MatchPlayer() override;

    void delRes(float dt);
    void loadRes(float dt);
    void createTishi(const std::string& avatarFrame, const std::string& name);
    void plistImageAsyncCallback1(tide::Texture2D* texture);
    void plistImageAsyncCallback2(tide::Texture2D* texture);
    void plistImageAsyncCallback4(tide::Texture2D* texture);
    void plistImageAsyncCallback5(tide::Texture2D* texture);

    int getTick() const { return _tick; }
    int getLoadsDone() const { return _loadsDone; }
    const std::vector<MatchRoom*>& getCards() const { return _cards; }
    tide::LabelAtlas* getCounter() const { return _counter; }
    tide::ProgressTimer* getBar() const { return _bar; }
    static constexpr int kBannerTag = 77;
    static constexpr int kLoads = 4;

  protected:
    explicit MatchPlayer(const Rules& rules) : _rules(rules) {}

  private:
    void startLoads();
    void loaded(const char* what, tide::Texture2D* texture, const char* plist);
    void showProgress();

    Rules _rules;
    Timing _timing;
    int _tick = 0;
    int _bannerTicks = 0;
    int _soundAt = 0;
    int _tipNumber = 1;
    int _loadsDone = 0;
    float _total = 0;
    bool _entered = false;
    tide::Sprite* _tip = nullptr;
    tide::ProgressTimer* _bar = nullptr;
    tide::LabelAtlas* _counter = nullptr;
    std::vector<MatchRoom*> _cards;
    // The background loads' completions check it: a lobby that has gone is left alone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

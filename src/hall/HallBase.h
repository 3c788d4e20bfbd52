#pragma once

#include <string>

#include "app/OwnedListeners.h"
#include "tide/scene/Layer.h"

namespace tide {
class EventCustom;
class Label;
class Scene;
}  // namespace tide

// The hall. This stand-in carries the hall's cross-scene statics, its wallet and page events,
// its way back to the start screen and plain buttons into the three kinds of room; the full hall
// replaces its screen.
class HallBase : public tide::Layer {
  public:
    static tide::Scene* createScene(int from);
    static HallBase* create();
    bool init() override;

    // Back to the start screen (exit button, back key).
    void exit();
    // Event handlers.
    void refreshCoin(tide::EventCustom* event);
    void refreshDiamond(tide::EventCustom* event);
    void refreshScene(tide::EventCustom* event);

    // Room entries of the stand-in: a single room, a match room, a duel room (index 0..3).
    void enterSingleRoom(int roomIndex);
    void enterMatchRoom(int roomIndex);
    void enterDuelRoom(int roomIndex);

    int getCurrentPage() const { return _page; }

    // Clamped page numbers of "HALLSCENE".
    static int clampPage(int n);

    // Cross-scene statics.
    static int RoomType;
    static int bs_moshi;
    static int sceneLowPao;
    static int sceneHighPao;
    static int player_pos;
    static int robot1[4];
    static int robot2[4];
    static int robot3[4];
    static bool exitIsCun;
    static bool isMoveing;
    static std::string wordKind;

  private:
    void leaveFor(tide::Scene* next);

    OwnedListeners _events;
    int _page = 1;
    tide::Label* _coinLabel = nullptr;
    tide::Label* _diamondLabel = nullptr;
    tide::Label* _pageLabel = nullptr;
};

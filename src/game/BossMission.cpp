/*
 * Shows the panel of the current boss mission and moves it forward with each catch. The count and
 * the number of open rooms live in PlayerPrefs, so init and changeMisson both read them afresh,
 * and progress outlasts the panel. Reaching the target opens the next room, resets the count,
 * announces the result and removes the panel.
 */
#include "game/BossMission.h"

#include <string>

#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "game/MissionSuc.h"
#include "game/PlayStats.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

BossMission* BossMission::create() {
    return createAutoreleased<BossMission>();
}

bool BossMission::init() {
    if (!Node::init()) return false;
    const int rooms = PlayerPrefs::getInt("unlockRoomNum", 1);
    // Returning false here is what makes create give null, so callers must check the result.
    if (rooms > kLastUnlock) return false;
    Sprite* panel = ShotKinds::pictureOrEmpty("title_misson2.png");
    panel->setPosition(0, 0);
    addChild(panel);
    const Size size = panel->getContentSize();
    _panelSize = size;
    Sprite* boss = MissionPanel::swimmer("boss_" + std::to_string(rooms * 2), 45, 80, 50);
    boss->setPosition(size.width * 0.2f, size.height / 2);
    panel->addChild(boss, 2);
    _progress = MissionPanel::progressRow(panel, size.width * 0.7f, size.height * 0.3f,
                                          size.height * 0.45f);
    _progress.show(PlayerPrefs::getInt("bossNum"), targetFor(rooms));
    return true;
}

void BossMission::changeMisson() {
    RefPtr<BossMission> keep(this);  // a completed mission removes the panel
    const int rooms = PlayerPrefs::getInt("unlockRoomNum", 1);
    const int caught = PlayerPrefs::getInt("bossNum") + 1;
    PlayerPrefs::setInt("bossNum", caught);
    PlayerPrefs::flush();
    const int target = targetFor(rooms);
    _progress.show(caught, target);
    if (caught < target) return;
    PlayerPrefs::setInt("unlockRoomNum", rooms + 1);
    PlayerPrefs::setInt("bossNum", 0);
    PlayerPrefs::flush();
    PlayStats::current().roomsUnlocked += 1;
    GameEvents::dispatchNumber(GameEvents::missionDone, 2);
    // The parent is fetched while the panel is still attached; after removeFromParent there would
    // be none to hold the pop-up.
    if (Node* scene = getParent()) scene->addChild(MissionSuc::create(rooms + 1 + 90), 1000);
    removeFromParent();
}

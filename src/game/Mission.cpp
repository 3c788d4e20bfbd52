/*
 * Runs a three-row catch quota kept in the preferences and drawn on a panel. Building the node
 * loads the stored set, or redraws it when expired or unusable, and fails once the level is past
 * the last. A catch enters through changeMisson, which stores the new count and asks checkSuc
 * whether all rows are full; if so, the reward is paid, a pop-up raised and nextMission stores the
 * next level. That step draws new rows or, after the last level, announces the end and removes the
 * node.
 */
#include "game/Mission.h"

#include <string>

#include "app/DigitLabel.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "game/CannonLayer.h"
#include "game/MissionSuc.h"
#include "game/PlayStats.h"
#include "tide/base/Log.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

// Indexed by level - 1, and the target holds for each of the three rows: level 4 asks for 15 of
// each kind, 45 fish in all, and pays 500 coins.
constexpr int kTargets[Mission::kLevels] = {6, 8, 10, 15, 20};
constexpr int kCoins[Mission::kLevels] = {100, 200, 300, 500, 700};
constexpr float kRowHeights[Mission::kRows] = {0.63f, 0.4f, 0.17f};
constexpr int kKindsPerRow = 7;

// Rows count from 0 but the stored keys from 1, so callers pass row + 1: row 0 is kept under
// "fishKind1".
std::string numbered(const char* key, int n) {
    return key + std::to_string(n);
}

// The ranges do not overlap: row 1 takes 7..13. changeMisson relies on this, as it stops at the
// first row that matches.
bool kindFitsRow(int kind, int row) {
    return kind >= row * kKindsPerRow && kind < (row + 1) * kKindsPerRow;
}

}  // namespace

// Clamps where coinsFor gives 0, so the level 6 left by nextMission after the last level yields 20
// instead of an index past the table.
int Mission::targetFor(int level) {
    if (level < 1) level = 1;
    if (level > kLevels) level = kLevels;
    return kTargets[level - 1];
}

int Mission::coinsFor(int level) {
    if (level < 1 || level > kLevels) return 0;
    return kCoins[level - 1];
}

Mission* Mission::create() {
    return createAutoreleased<Mission>();
}

void Mission::resetData() {
    for (int row = 0; row < kRows; ++row) {
        // The cast truncates, and 6.99 keeps the draw inside the row even for a fraction of 1. A
        // fraction of 0.5 in row 1 gives 3.495 + 7 = 10.495, so kind 10.
        _kinds[row] = static_cast<int>(Random::fraction() * 6.99f + row * kKindsPerRow);
        _counts[row] = 0;
        PlayerPrefs::setInt(numbered("fishKind", row + 1), _kinds[row]);
        PlayerPrefs::setInt(numbered("fishNum", row + 1), 0);
    }
    PlayerPrefs::flush();
}

void Mission::loadStored() {
    _level = PlayerPrefs::getInt("missionLevel");
    for (int row = 0; row < kRows; ++row) {
        _kinds[row] = PlayerPrefs::getInt(numbered("fishKind", row + 1));
        _counts[row] = PlayerPrefs::getInt(numbered("fishNum", row + 1));
    }
    const int now = GameClock::now();
    // The stored time is the midnight that init wrote when a panel was last made. It is compared
    // only here, so a panel already open keeps its set.
    if (PlayerPrefs::getInt("missionTime") < now) {
        _level = 1;
        // Written before resetData because the flush there saves the level together with the new
        // rows.
        PlayerPrefs::setInt("missionLevel", 1);
        resetData();
        return;
    }
    // The stored set indexes the targets and names animations: check it before use.
    if (_level < 1) {
        tide::log("mission level %d is not a level; a fresh set starts", _level);
        _level = 1;
        PlayerPrefs::setInt("missionLevel", 1);
        resetData();
        return;
    }
    // Level 6 gets this far, since it is the stored sign of a finished day and init turns it away.
    bool redrawn = false;
    for (int row = 0; row < kRows; ++row) {
        if (!kindFitsRow(_kinds[row], row)) {
            tide::log("mission fish kind %d does not fit row %d; redrawn", _kinds[row], row + 1);
            // Only the row that does not fit is redrawn, and its count goes back to 0 because it
            // belonged to another kind. The other rows keep their catches.
            _kinds[row] = static_cast<int>(Random::fraction() * 6.99f + row * kKindsPerRow);
            _counts[row] = 0;
            PlayerPrefs::setInt(numbered("fishKind", row + 1), _kinds[row]);
            PlayerPrefs::setInt(numbered("fishNum", row + 1), 0);
            redrawn = true;
        }
        if (_counts[row] < 0) {
            tide::log("mission count %d of row %d is below 0; 0 is used", _counts[row], row + 1);
            _counts[row] = 0;
        }
    }
    if (redrawn) PlayerPrefs::flush();
}

Size Mission::panelSize() const {
    return _panel ? _panel->getContentSize() : Size();
}

bool Mission::init() {
    if (!Node::init()) return false;
    loadStored();
    // Leaves before a child or the expiry time is set, so the stored time of a finished day stays
    // as it was and the set can still expire.
    if (_level >= kLevels + 1) return false;
    _panel = ShotKinds::pictureOrEmpty("title_misson1.png");
    _panel->setPosition(0, 0);
    addChild(_panel);
    _levelLabel = digitLabel(std::to_string(_level), "img/style_num_4.png", 24, 37);
    _levelLabel->setScale(0.5f);
    _levelLabel->setPosition(99, 121);
    _levelLabel->setVisible(false);
    _panel->addChild(_levelLabel, 3);
    const Size size = _panel->getContentSize();
    for (int row = 0; row < kRows; ++row) {
        const float y = size.height * kRowHeights[row];
        _progress[row] = MissionPanel::progressRow(_panel, size.width * 0.7f, y, y);
    }
    showRows(70, 50);
    const int now = GameClock::now();
    // Must follow loadStored: with the new midnight written first, an expired set would pass for a
    // current one.
    PlayerPrefs::setInt("missionTime", GameClock::nextMidnight(now));
    PlayerPrefs::flush();
    return true;
}

void Mission::showRows(float maxHeight, float maxWidth) {
    const Size size = _panel->getContentSize();
    const int target = targetFor(_level);
    for (int row = 0; row < kRows; ++row) {
        // The pointers are null on the first call; on a later level the old swimmer has to go
        // before its slot is overwritten, or it would stay on the panel.
        if (_fish[row]) _fish[row]->removeFromParent();
        _fish[row] = MissionPanel::swimmer("fish_animation_" + std::to_string(_kinds[row]), 90,
                                           maxHeight, maxWidth);
        _fish[row]->setPosition(size.width / 4, size.height * kRowHeights[row]);
        _panel->addChild(_fish[row], 2);
        // A stored count above the target shows as the target.
        _progress[row].show(_counts[row] < target ? _counts[row] : target, target);
    }
}

void Mission::changeMisson(int fishKind) {
    RefPtr<Mission> keep(this);  // the last level's success removes the panel
    const int target = targetFor(_level);
    for (int row = 0; row < kRows; ++row) {
        // A full row takes no more catches, so a surplus fish neither raises the count nor runs
        // checkSuc again.
        if (_kinds[row] != fishKind || _counts[row] >= target) continue;
        _counts[row] += 1;
        PlayerPrefs::setInt(numbered("fishNum", row + 1), _counts[row]);
        PlayerPrefs::flush();
        _progress[row].show(_counts[row], target);
        checkSuc();
        return;
    }
}

void Mission::checkSuc() {
    const int target = targetFor(_level);
    for (int row = 0; row < kRows; ++row) {
        // One short row is enough to stop: at level 1, counts of 6, 6 and 5 pay nothing. The
        // counts are zeroed in nextMission, so a full set pays once.
        if (_counts[row] < target) return;
    }
    // Paid with the level's advance rather than when the pop-up goes: a room left or a game
    // killed meanwhile would otherwise lose the reward of a level already stored as done.
    const int done = _level;
    const int coins = coinsFor(done);
    CannonLayer::GameCoinRefresh(coins, true, false, 4);
    CannonLayer::GameCoinZuanshi(coins / 10, 4);
    PlayStats::current().bonus += coins;
    PlayStats::current().missions += 1;
    // The pop-up hangs on the parent because nextMission may remove this panel. Without a parent
    // the reward and the advance still happen, only unseen.
    if (Node* scene = getParent()) scene->addChild(MissionSuc::create(done), 1000);
    nextMission();
}

void Mission::nextMission() {
    _level += 1;
    PlayerPrefs::setInt("missionLevel", _level);
    PlayerPrefs::flush();
    // Runs after level 5 too, so the store holds valid kinds and zero counts beside level 6.
    resetData();
    if (_level > kLevels) {
        GameEvents::dispatchNumber(GameEvents::missionDone, 1);
        // Can drop the last reference to this node, so no field is touched after it.
        removeFromParent();
        return;
    }
    if (_levelLabel) _levelLabel->setString(std::to_string(_level));
    showRows(80, 60);
}

/*
 * Builds the list of fish a room can show with their payouts, and lays it out as a grid in a
 * pop-up. entries() decides which kinds appear and turns payout units into coins for the given
 * cannon value; init() stores that list and draws one cell for each entry. open() and close() find
 * the pop-up by kTag on the scene, so neither keeps a pointer to it.
 */
#include "game/Paytable.h"

#include <algorithm>
#include <cstdio>

#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishReward.h"
#include "hall/HallBase.h"
#include "tide/core/Director.h"
#include "tide/resources/Animation.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/Label.h"
#include "tide/scene/ResourceLookup.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// The longest list has 39 entries, which makes five rows of eight; five cells of 76 take 380
// points of the 402 left under the title in the 460-high fallback panel.
constexpr int kColumns = 8;
constexpr float kCellWidth = 104, kCellHeight = 76;
constexpr float kPictureWidth = 84, kPictureHeight = 38;

std::string numbered(const char* format, int n) {
    char text[48];
    std::snprintf(text, sizeof(text), format, n);
    return text;
}

std::string range(int low, int high) {
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

// Returns null when the animation is unknown or has no frames, or the picture is not found; init()
// then leaves the cell without a picture but still writes its two labels.
Sprite* pictureOf(const Paytable::Entry& e) {
    SpriteFrame* frame = nullptr;
    if (e.animation) {
        Animation* swim = AnimationCache::getInstance()->getAnimation(e.picture);
        if (swim && !swim->getFrames().empty()) frame = swim->getFrames().front().get();
    } else {
        frame = findPicture(e.picture);
    }
    return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

Label* text(const std::string& s, float size, const Color3B& colour) {
    Label* label = Label::createWithSystemFont(s, HallBase::wordKind, size);
    label->setColor(colour);
    return label;
}

}  // namespace

std::vector<Paytable::Entry> Paytable::entries(int mode, int room, int cannonValue) {
    // Rooms 0 to 11 of mode 0 count as single rooms; this decides both the bosses shown and
    // whether kind 51 is listed.
    const bool single = mode == 0 && room <= 11;
    std::vector<int> kinds;
    for (int kind = 0; kind <= 25; ++kind) kinds.push_back(kind);
    for (int kind : {30, 31, 32, 33, 34, 35, 36, 38, 39, 40, 41, 42}) kinds.push_back(kind);
    // The double-time fish swims in the single rooms only.
    if (single) kinds.push_back(51);

    std::vector<Entry> list;
    for (int kind : kinds) {
        Entry e;
        e.kind = kind;
        if (kind <= 23) {
            e.picture = numbered("fish_animation_%d", kind);
            e.animation = true;
        } else if (kind == 24 || kind == 25) {
            // A single room has bosses of its own (created as 62 + 2 x room and the one after);
            // matches and duels draw theirs from all of them.
            const int created = (kind == 24 ? 62 : 63) + (single ? 2 * room : 0);
            // Picture numbers start at 1 where created numbers start at 62. Single room index 2
            // makes kind 24 number 66 and so boss_5, and kind 25 number 67 and so boss_6; outside
            // single rooms the two are boss_1 and boss_2.
            e.picture = numbered("boss_%d", created - 61);
            e.animation = true;
        } else if (kind == 30 || kind == 31) {
            e.picture = "shuangdiao.png";
        } else if (kind == 51) {
            e.picture = "double_fish.png";
        } else {
            e.picture = Fish::discPicture(kind);
        }
        const FishReward::PayoutUnits units = FishReward::payoutUnits(kind);
        e.lowUnits = units.low;
        e.highUnits = units.high;
        e.lowCoins = e.lowUnits * cannonValue;
        e.highCoins = e.highUnits * cannonValue;
        list.push_back(e);
    }
    return list;
}

Paytable* Paytable::create(int mode, int room, int cannonValue) {
    auto* p = new Paytable();
    if (p->init(mode, room, cannonValue)) {
        p->autorelease();
        return p;
    }
    // A failed init drops the reference that new gave, which deletes the half-built layer.
    p->release();
    return nullptr;
}

bool Paytable::init(int mode, int room, int cannonValue) {
    if (!Layer::init()) return false;
    _entries = entries(mode, room, cannonValue);

    Sprite* panel = buildPopupPanel(
        this, "common_bg_style_1.png",
        [](const Size& size) { return Vec2(size.width - 20, size.height - 20); },
        [this] {
            StaticFunc::buttonSound();
            // Removal comes last because it can destroy this layer.
            removeFromParent();
        });
    // Everything below is placed from the panel's size, so a panel without one gets a fixed size
    // first.
    if (panel->getContentSize().width <= 0) panel->setContentSize(Size(880, 460));
    const Size p = panel->getContentSize();

    const GameData* texts = GameData::sharedGameData();
    Label* title = text(texts->format("paytable_title", cannonValue), 24, Color3B(255, 230, 140));
    title->setPosition(p.width / 2, p.height - 28);
    panel->addChild(title, 2);

    const float left = (p.width - kColumns * kCellWidth) / 2;
    const float top = p.height - 58;
    for (size_t i = 0; i < _entries.size(); ++i) {
        const Entry& e = _entries[i];
        const float x = left + kCellWidth * (static_cast<float>(i % kColumns) + 0.5f);
        const float y = top - kCellHeight * (static_cast<float>(i / kColumns) + 0.5f);
        if (Sprite* fish = pictureOf(e)) {
            const Size s = fish->getContentSize();
            // Shrinks to fit and never enlarges: a 168 x 95 picture gives 0.5 by width and 0.4 by
            // height, so 0.4 is used. The inner max keeps an empty picture from dividing by zero.
            const float fit = std::min({1.0f, kPictureWidth / std::max(1.0f, s.width),
                                        kPictureHeight / std::max(1.0f, s.height)});
            fish->setScale(fit);
            fish->setPosition(x, y + 14);
            panel->addChild(fish, 2);
        }
        // Zero high units mark the double-time entry here, not its kind number, and both labels
        // then switch to words.
        const bool doubleTime = e.highUnits == 0;
        Label* units = text(doubleTime ? std::string(texts->stringFromKey("paytable_double_time"))
                                       : "x" + range(e.lowUnits, e.highUnits),
                            13, Color3B(200, 230, 255));
        units->setPosition(x, y - 14);
        panel->addChild(units, 3);
        Label* coins = text(doubleTime ? std::string(texts->stringFromKey("paytable_pays_none"))
                                       : range(e.lowCoins, e.highCoins),
                            15, Color3B(255, 215, 0));
        coins->setPosition(x, y - 30);
        panel->addChild(coins, 3);
    }

    return true;
}

void Paytable::open(Node* scene, int mode, int room, int cannonValue) {
    if (scene->getChildByTag(kTag)) return;
    if (Paytable* table = create(mode, room, cannonValue)) scene->addChild(table, kZOrder, kTag);
}

bool Paytable::close(Node* scene) {
    Node* open = scene->getChildByTag(kTag);
    if (!open) return false;
    open->removeFromParent();
    return true;
}

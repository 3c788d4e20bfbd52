/*
 * Builds one lobby seat card and later turns a waiting card into an occupied one. Initialisation
 * first settles who sits there, from the preferences for the player or from the hall's robot
 * record and random draws for a robot, then lays out pictures and labels from those values. A
 * waiting card gets its full set of nodes at once, some hidden and two showing placeholders, so
 * joining needs only the stored picture and name and a pop on the existing nodes.
 */
#include "game/MatchRoom.h"

#include <cstdio>

#include "app/Random.h"
#include "data/GameData.h"
#include "data/MessageFormat.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

// Person 1 and any unexpected number share the fallback to robot1's record.
const int* robotRecord(int person) {
    if (person == 2) return HallBase::robot2;
    if (person == 3) return HallBase::robot3;
    return HallBase::robot1;
}

std::string avatarName(int number, bool vip) {
    return (vip ? "scene_tou_v" : "scene_tou_") + std::to_string(HallBase::avatarNumber(number)) +
           ".png";
}

// The running actions must stop first: a waiting part fades in an endless loop, which would go on
// changing its opacity during the pop. That fade may be cut half-way, hence the reset to 255. The
// node then grows from 0.1 to 5% past `to` and settles back; for the badge's 0.5 the scales are
// 0.1, 0.525 and 0.5.
void pop(Node* node, float to) {
    if (!node) return;
    node->stopAllActions();
    node->setOpacity(255);
    node->setScale(0.1f);
    node->setVisible(true);
    node->runAction(Sequence::create(ScaleTo::create(0.2f, to * 1.05f), ScaleTo::create(0.1f, to)));
}

}  // namespace

MatchRoom* MatchRoom::create(int person, bool isEmpty) {
    return createAutoreleased<MatchRoom>(person, isEmpty);
}

bool MatchRoom::init(int person, bool isEmpty) {
    if (!Node::init()) return false;
    Person = person;
    IsEmpty = isEmpty;
    GameData* data = GameData::sharedGameData();
    if (person == 0) {
        RoomPos = HallBase::player_pos;
        IsVip = StaticFunc::calVipLevel();
        // The avatar's VIP style follows the stored player_vip flag, while the background and the
        // badge follow the computed level in IsVip.
        TouIndex = avatarName(PlayerPrefs::getInt("player_touxiang"),
                              PlayerPrefs::getInt("player_vip") == 1);
        PersonLevel = StaticFunc::getInstance()->getFileData("gamePlayerlv.txt");
        XinHao = 1;
        NameIndex = PlayerPrefs::getString("player_name");
    } else {
        const int* record = robotRecord(person);
        RoomPos = record[0];
        IsVip = record[3];
        TouIndex = avatarName(record[1], IsVip != 0);
        // The cast truncates, so a robot's level lies in 10 to 50: a draw of 0.5 gives 20.495 +
        // 10, which is level 30. XinHao comes out as 1 to 3 in the same way.
        PersonLevel = static_cast<int>(Random::uniform01() * 40.99f + 10);
        XinHao = static_cast<int>(Random::uniform01() * 2.99f + 1);
        char key[32];
        std::snprintf(key, sizeof(key), "robotNName%d", record[2]);
        NameIndex = data->stringFromKey(key);
    }

    Sprite* bg = ShotKinds::pictureOrEmpty(IsVip ? "Match_bgv.png" : "Match_bg.png");
    const Size size = bg->getContentSize();
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg);
    _avatar = ShotKinds::pictureOrEmpty(IsEmpty ? "Match_wait_tou.png" : TouIndex);
    _avatar->setPosition(128, 148);
    addChild(_avatar, 1);
    Sprite* plate =
        ShotKinds::pictureOrEmpty(person == 0 ? "Match_duand_2.png" : "Match_duand_1.png");
    plate->setPosition(128, 80);
    addChild(plate, 1);
    // Five levels share a title picture: level 10 gives 9 / 5 + 1 = 2 and level 50 gives 49 / 5 +
    // 1 = 10, where higher levels stay.
    _title = ShotKinds::pictureOrEmpty(
        "chenghao" + std::to_string(PersonLevel > 50 ? 10 : (PersonLevel - 1) / 5 + 1) + ".png");
    _title->setPosition(78, 43);
    plate->addChild(_title);
    _name = Label::createWithSystemFont(IsEmpty ? data->stringFromKey("match_dengdai") : NameIndex,
                                        HallBase::wordKind, 20);
    if (_name) {
        _name->setPosition(294, 181);
        addChild(_name, 1);
    }
    _level = LabelAtlas::create(std::to_string(PersonLevel), "img/style_num_4.png", 24, 37, '0');
    if (_level) {
        _level->setAnchorPoint(Vec2(0.5f, 0.5f));
        _level->setPosition(312, 131);
        _level->setScale(0.7f);
        addChild(_level, 1);
    }
    const int wins = PersonLevel < 11 ? 0 : static_cast<int>(Random::uniform01() * 3);
    const int podiums = PersonLevel < 11 ? 0 : static_cast<int>(Random::uniform01() * 3);
    _record = Label::createWithSystemFont(
        formatMessage("bag_zhanji", data->stringFromKey("bag_zhanji"), {wins, podiums}),
        HallBase::wordKind, 18);
    if (_record) {
        _record->setPosition(294, 81);
        addChild(_record, 1);
    }
    // Without VIP the picture number falls back to 1, and the badge simply stays hidden.
    _vipBadge =
        ShotKinds::pictureOrEmpty("vip_logo_" + std::to_string(IsVip > 0 ? IsVip : 1) + ".png");
    _vipBadge->setPosition(165, 178);
    _vipBadge->setScale(0.3f);
    _vipBadge->setVisible(false);
    addChild(_vipBadge, 2);
    // A waiting card leaves the VIP badge hidden too; join() reveals it.
    if (IsEmpty) {
        for (Node* hidden : {static_cast<Node*>(_title), static_cast<Node*>(_level),
                             static_cast<Node*>(_record)}) {
            if (hidden) hidden->setVisible(false);
        }
        for (Node* waiting : {static_cast<Node*>(_avatar), static_cast<Node*>(_name)}) {
            if (!waiting) continue;
            waiting->runAction(RepeatForever::create(
                Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f))));
        }
    } else if (IsVip > 0) {
        _vipBadge->setVisible(true);
    }
    return true;
}

// Relies on the TouIndex and NameIndex that init() stored, since a waiting card shows neither.
// They replace the placeholders before the pops start, so the parts grow with their final content.
void MatchRoom::join() {
    StaticFunc::buttonSound();
    IsEmpty = false;
    if (_avatar) _avatar->setSpriteFrame(TouIndex);
    if (_name) _name->setString(NameIndex);
    for (Node* part :
         {static_cast<Node*>(_avatar), static_cast<Node*>(_name), static_cast<Node*>(_title),
          static_cast<Node*>(_level), static_cast<Node*>(_record)}) {
        pop(part, 1.0f);
    }
    if (IsVip > 0) pop(_vipBadge, 0.5f);
}

#pragma once

#include <string>

#include "tide/scene/Node.h"

namespace tide {
class Label;
class LabelAtlas;
class Sprite;
}  // namespace tide

// One seat card of the match or duel lobby: the participant's avatar, name, title, level, record
// and VIP badge. A card whose participant has not arrived yet waits with a pulsing placeholder
// and "joins" later with a small pop.
class MatchRoom : public tide::Node {
  public:
    // person: 0 the player, 1..3 the robot of HallBase::robot1..robot3.
    static MatchRoom* create(int person, bool isEmpty);
    bool init(int person, bool isEmpty);

    void join();

    int getPerson() const { return Person; }
    void setPerson(int v) { Person = v; }
    int getRoomPos() const { return RoomPos; }
    void setRoomPos(int v) { RoomPos = v; }
    int getPersonLevel() const { return PersonLevel; }
    void setPersonLevel(int v) { PersonLevel = v; }
    int getXinHao() const { return XinHao; }
    void setXinHao(int v) { XinHao = v; }
    bool getIsEmpty() const { return IsEmpty; }
    void setIsEmpty(bool v) { IsEmpty = v; }
    int getIsVip() const { return IsVip; }
    void setIsVip(int v) { IsVip = v; }
    const std::string& getNameIndex() const { return NameIndex; }
    void setNameIndex(const std::string& v) { NameIndex = v; }
    const std::string& getTouIndex() const { return TouIndex; }
    void setTouIndex(const std::string& v) { TouIndex = v; }

  private:
    int Person = 0;
    int RoomPos = 0;
    int PersonLevel = 1;
    int XinHao = 1;
    bool IsEmpty = false;
    int IsVip = 0;
    std::string NameIndex;
    std::string TouIndex;

    tide::Sprite* _avatar = nullptr;
    tide::Label* _name = nullptr;
    tide::Sprite* _title = nullptr;
    tide::LabelAtlas* _level = nullptr;
    tide::Label* _record = nullptr;
    tide::Sprite* _vipBadge = nullptr;
};

// The duel lobby's card is the same card.
using MatchRoom1 = MatchRoom;

/*
 * Builds one match-room card from numbered pictures and from prize texts looked up by key. The
 * card takes the size of its background picture, and the title and the three prize rows are placed
 * from that size. The entrant figure is drawn once, in init, and is then stored on the card.
 */
#include "hall/HallBisaiRoom.h"

#include "app/Random.h"
#include "data/GameData.h"
#include "hall/HallNames.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

HallBisaiRoom* HallBisaiRoom::create(int id) {
    return createAutoreleased<HallBisaiRoom>(id);
}

int HallBisaiRoom::drawPersonNum(int id, float r) {
    // The draw is cut to a whole number, so room 1 gives 500 to 999, room 2 500 to 1499 and the
    // others 500 to 1999. For room 2, r = 0.5 gives 500 + 500 = 1000.
    const int spread = id == 1 ? 500 : (id == 2 ? 1000 : 1500);
    return 500 + static_cast<int>(r * spread);
}

bool HallBisaiRoom::init(int id) {
    if (!Node::init()) return false;
    roomId = id;
    personNum = drawPersonNum(id, Random::uniform01());
    Sprite* bg = ShotKinds::pictureOrEmpty(numberedName("bs_match_bg%d.png", id));
    const Size size = bg->getContentSize();
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    bg->setPosition(size.width / 2, size.height / 2);
    addChild(bg);
    Sprite* title = ShotKinds::pictureOrEmpty(numberedName("bs_match_title%d.png", id));
    title->setPosition(size.width / 2, size.height - 30);
    addChild(title, 2);
    GameData* data = GameData::sharedGameData();
    for (int place = 1; place <= 3; ++place) {
        // The rows stand 115, 200 and 285 points under the card's top edge.
        const float y = size.height - 30 - 85 * place;
        Sprite* medal = ShotKinds::pictureOrEmpty(numberedName("bs_zhang%d.png", place));
        medal->setPosition(50, y);
        addChild(medal, 1);
        Sprite* number = ShotKinds::pictureOrEmpty(numberedName("bs_no%d.png", place));
        number->setPosition(110, y);
        addChild(number, 1);
        char key[48];
        const char* kinds[2][2] = {{"common_jinbi.png", "bs_room_%d_jiangli_jb_%d"},
                                   {"common_zhuanshi.png", "bs_room_%d_jiangli_zs_%d"}};
        for (int k = 0; k < 2; ++k) {
            const float x = k == 0 ? 170 : 370;
            Sprite* icon = ShotKinds::pictureOrEmpty(kinds[k][0]);
            icon->setPosition(x, y);
            addChild(icon, 1);
            // Room id and place fill the key in that order: the diamonds for second place in room
            // 3 are "bs_room_3_jiangli_zs_2".
            std::snprintf(key, sizeof(key), kinds[k][1], id, place);
            // Without a label the row keeps its icon and shows no amount.
            if (LabelAtlas* amount = LabelAtlas::create(data->stringFromKey(key),
                                                        "img/style_num_5.png", 36, 44, '0')) {
                amount->setAnchorPoint(Vec2(0, 0.5f));
                amount->setScale(0.5f);
                amount->setPosition(x + 28, y);
                addChild(amount, 1);
            }
        }
    }
    return true;
}

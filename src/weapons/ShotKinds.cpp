#include "weapons/ShotKinds.h"

#include "account/GameBegin.h"

namespace ShotKinds {

int normalLook(int kind) {
    for (int i = 0; i < 6; ++i) {
        if (kind < GameBegin::WangW[i]) return i;
    }
    return 5;
}

}  // namespace ShotKinds

#include "tide/scene/Sprite.h"

namespace ShotKinds {

tide::Sprite* pictureOrEmpty(const std::string& name) {
    if (tide::Sprite* sprite = tide::Sprite::create(name)) return sprite;
    return tide::Sprite::create();
}

}  // namespace ShotKinds

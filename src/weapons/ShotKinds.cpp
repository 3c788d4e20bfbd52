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

#include <unordered_map>

#include "tide/resources/SpriteFrame.h"
#include "tide/scene/ResourceLookup.h"
#include "tide/scene/Sprite.h"

namespace ShotKinds {

tide::Sprite* pictureOrEmpty(const std::string& name) {
    // Bullets and nets are made many times a second; each name is looked up once. Pictures that
    // were not found are asked for again.
    // The table lives to the end of the process and is never destroyed: its frames must not be
    // released after the engine has gone.
    static auto* found = new std::unordered_map<std::string, tide::RefPtr<tide::SpriteFrame>>();
    auto it = found->find(name);
    if (it != found->end()) return tide::Sprite::createWithSpriteFrame(it->second.get());
    tide::SpriteFrame* frame = tide::findPicture(name);
    if (!frame) return tide::Sprite::create();
    found->emplace(name, frame);
    return tide::Sprite::createWithSpriteFrame(frame);
}

}  // namespace ShotKinds

/*
 * Turns a key press into a press of the matching menu button. The listener maps the key to a
 * button name and stops unless play is running and the station exists; press then searches the
 * nodes below the owner and activates the match if it is enabled.
 */
#include "game/GameKeys.h"

#include <string>

#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/scene/MenuItem.h"

using namespace tide;

namespace {

const char* buttonFor(EventKeyboard::KeyCode code) {
    using K = EventKeyboard::KeyCode;
    switch (code) {
        case K::KEY_MINUS:
            return CannonLayer::kMinusName;
        case K::KEY_PLUS:
            return CannonLayer::kPlusName;
        case K::KEY_1:
        case K::KEY_2:
        case K::KEY_3:
        case K::KEY_4:
        case K::KEY_5:
        case K::KEY_6:
            // Relies on the codes of 1 to 6 following one another: KEY_3 minus KEY_1 is 2, which
            // picks the third name.
            return CannonLayer::kSkillNames[static_cast<int>(code) - static_cast<int>(K::KEY_1)];
        case K::KEY_L:
            return CannonLayer::kSkillNames[2];  // the lock
        case K::KEY_P:
            return GameScene::kPaytableName;
        default:
            return nullptr;
    }
}

MenuItem* findItem(Node* node, const std::string& name) {
    // A hidden node ends the search of its whole branch, so a visible button under a hidden parent
    // is not found. Otherwise the search goes depth first and the first match wins.
    if (!node->isVisible()) return nullptr;
    if (auto* item = dynamic_cast<MenuItem*>(node); item && node->getName() == name) return item;
    for (Node* child : node->getChildren()) {
        if (MenuItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

bool GameKeys::press(Node* owner, const char* name) {
    MenuItem* button = owner ? findItem(owner, name) : nullptr;
    if (!button || !button->isEnabled()) return false;
    button->activate();
    return true;
}

void GameKeys::listen(GameScene* scene) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [scene](EventKeyboard::KeyCode code, Event*) {
        const char* name = buttonFor(code);
        if (!name || !scene->isPlaying() || !scene->getCannonLayer()) return;
        // The paytable's button is in the scene's own menu; the others are the station's.
        Node* owner = code == EventKeyboard::KeyCode::KEY_P ? static_cast<Node*>(scene)
                                                            : scene->getCannonLayer();
        press(owner, name);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          scene);
}

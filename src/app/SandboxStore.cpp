/*
 * Shows a modal box that answers a purchase request in a store's place. ask() replaces any box
 * still open on the running scene with one that create() and init() build for the given item. Both
 * buttons and the back key lead to answer(), which lets only the first of them through, posts the
 * outcome to the main thread's queue and takes the box off the scene.
 */
#include "app/SandboxStore.h"

#include "app/GameEvents.h"
#include "app/HostCallbacks.h"
#include "app/InputGuards.h"
#include "app/PopupPanel.h"
#include "data/GameData.h"
#include "shop/ShopCredit.h"
#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

// A centred line that keeps within `width` (shrunk when it is longer).
Label* text(const std::string& line, float size, float width) {
    Label* label = Label::createWithSystemFont(line, "", size);
    if (!label) return nullptr;
    label->setHorizontalAlignment(TextHAlignment::CENTER);
    const float natural = label->getContentSize().width;
    if (natural > width) label->setScale(width / natural);
    return label;
}

}  // namespace

bool SandboxStore::ask(int item) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    if (Node* open = scene->getChildByName(kName)) open->removeFromParent();
    scene->addChild(create(item), kZOrder, kName);
    return true;
}

SandboxStore* SandboxStore::create(int item) {
    return createAutoreleased<SandboxStore>(item);
}

bool SandboxStore::init(int item) {
    if (!Layer::init()) return false;
    _item = item;
    PopupPanel::addDimmer(this, 120);
    // The back key answers Fail, as a store's cancelled purchase does.
    takeBackKey(this, [this] { answer(false); });
    PopupPanel::swallowTouches(this);
    Sprite* panel = PopupPanel::addPanel(this, "common_bg_style_3.png");
    // The buttons must stay apart even where the pack lacks the frame.
    if (panel->getContentSize().width < 1) panel->setContentSize(Size(600, 400));
    // Read only after the fallback size is set, because every position and text width below is a
    // share of it.
    const Size ps = panel->getContentSize();
    const GameData* texts = GameData::sharedGameData();
    const std::string lines[] = {texts->stringFromKey("store_test_title"),
                                 ShopCredit::describe(item),
                                 texts->stringFromKey("store_test_free")};
    const float sizes[] = {34, 24, 20};
    for (int i = 0; i < 3; ++i) {
        if (Label* label = text(lines[i], sizes[i], ps.width - 80)) {
            // The lines stand at 0.78, 0.61 and 0.44 of the panel's height, which leaves the
            // buttons at 0.2 free.
            label->setPosition(ps.width / 2, ps.height * (0.78f - 0.17f * static_cast<float>(i)));
            panel->addChild(label, 10);
        }
    }
    const struct {
        const char* name;
        const char* picture;
        float x;
        bool complete;
    } buttons[] = {{kCompleteName, "store_complete.png", 0.3f, true},
                   {kFailName, "store_fail.png", 0.7f, false}};
    for (const auto& b : buttons) {
        const bool complete = b.complete;
        const std::string picture = b.picture;
        // The last four characters, ".png", make way for the pressed look: "store_fail.png" gives
        // "store_fail_d.png".
        MenuItemSprite* button =
            PopupPanel::button(picture, picture.substr(0, picture.size() - 4) + "_d.png",
                               [this, complete] { answer(complete); });
        button->setName(b.name);
        PopupPanel::addButton(panel, button, Vec2(ps.width * b.x, ps.height * 0.2f), 20);
    }
    return true;
}

void SandboxStore::answer(bool complete) {
    // A second press, or the back key after a button, must not report the same purchase twice.
    if (_answered) return;
    _answered = true;
    const int item = _item;
    tide::log("TEST PURCHASE (sandbox store): item %d answered %s, nothing was charged", item,
              complete ? "Complete" : "Fail");
    // The posted function holds copies of the item and the answer but not the box, so it can run
    // after the box is gone.
    MainThreadQueue::getInstance().post([item, complete] {
        if (complete)
            GameEvents::dispatchNumber(GameEvents::BUYRESULT, item);
        else
            HostCallbacks::buyFail();
    });
    removeFromParent();
}

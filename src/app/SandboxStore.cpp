/*
 * Shows a purchase box on the running scene and turns the button pressed into a purchase result.
 * ask replaces an open box with a new one, init lays out the panel and buttons, and both buttons
 * lead to answer. The result travels through the main thread queue rather than being sent from the
 * button's own callback, so the box is already off the scene when game code reacts.
 */
#include "app/SandboxStore.h"

#include "app/GameEvents.h"
#include "app/HostCallbacks.h"
#include "app/PopupPanel.h"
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

Label* text(const std::string& line, float size) {
    Label* label = Label::createWithSystemFont(line, "", size);
    if (label) label->setHorizontalAlignment(TextHAlignment::CENTER);
    return label;
}

}  // namespace

bool SandboxStore::ask(int item) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // The fixed name is how an earlier box is found, so at most one stands on the scene; the
    // replaced one reports no result.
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
    PopupPanel::swallowTouches(this);
    Sprite* panel = PopupPanel::addPanel(this, "common_bg_style_3.png");
    // The buttons must stay apart even where the pack lacks the frame.
    if (panel->getContentSize().width < 1) panel->setContentSize(Size(600, 400));
    const Size ps = panel->getContentSize();
    const std::string lines[] = {"TEST PURCHASE",
                                 "item " + std::to_string(item) + ": " + ShopCredit::describe(item),
                                 "Nothing is charged."};
    const float sizes[] = {34, 24, 20};
    for (int i = 0; i < 3; ++i) {
        if (Label* label = text(lines[i], sizes[i])) {
            // On a panel 400 high the three lines stand at 312, 244 and 176, above the buttons at
            // 80.
            label->setPosition(ps.width / 2, ps.height * (0.78f - 0.17f * static_cast<float>(i)));
            panel->addChild(label, 10);
        }
    }
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu, 20);
    const struct {
        const char* name;
        float x;
        bool complete;
    } buttons[] = {{kCompleteName, 0.3f, true}, {kFailName, 0.7f, false}};
    for (const auto& b : buttons) {
        // A copy of the flag is captured by value, because the table and loop variable are gone by
        // the time a button is pressed.
        const bool complete = b.complete;
        MenuItemLabel* button =
            MenuItemLabel::create(text(b.name, 30), [this, complete](Ref*) { answer(complete); });
        button->setName(b.name);
        button->setPosition(ps.width * b.x, ps.height * 0.2f);
        menu->addChild(button);
    }
    return true;
}

void SandboxStore::answer(bool complete) {
    // Only the first press counts, so one request cannot report two results.
    if (_answered) return;
    _answered = true;
    const int item = _item;
    tide::log("TEST PURCHASE (sandbox store): item %d answered %s, nothing was charged", item,
              complete ? "Complete" : "Fail");
    // The task captures plain values and not this, since the box may be destroyed before the queue
    // runs it.
    MainThreadQueue::getInstance().post([item, complete] {
        if (complete)
            GameEvents::dispatchNumber(GameEvents::BUYRESULT, item);
        else
            HostCallbacks::buyFail();
    });
    // Kept last because removal can release the final reference to this object, after which no
    // member may be used.
    removeFromParent();
}

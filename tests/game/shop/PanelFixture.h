#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/GameEvents.h"
#include "support/GameFixture.h"
#include "tide/base/Value.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/resources/Plist.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Scene.h"

// The shop's and the rewards' pop-ups on a running scene: one layer stands for their parent (the
// hall or the room), the message table holds the texts a test gives, and the wallet events are
// recorded as "NAME value" ("NAME" for a null payload), in order.
class PanelTest : public GameTest {
  protected:
    PanelTest() {
        scene = tide::Scene::create();
        parent = tide::Layer::create();
        scene->addChild(parent);
        director()->runWithScene(scene);
        driver.step();
    }

    void messages(std::initializer_list<std::pair<const char*, const char*>> texts) {
        tide::ValueMap table;
        for (const auto& text : texts) table[text.first] = tide::Value(text.second);
        tide::writePlistFile(table, deepshot::test::testAssetsDir() + "gameinfo.plist");
    }
    void record(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            director()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](tide::EventCustom* e) {
                    std::string entry = name;
                    if (e->getUserData())
                        entry +=
                            " " + std::to_string(GameEvents::numberFromPayload(e->getUserData()));
                    events.push_back(entry);
                });
        }
    }
    template <typename T>
    std::vector<T*> found(tide::Node* root) {
        std::vector<T*> out;
        deepshot::test::collect(root, &out);
        return out;
    }

    tide::Scene* scene = nullptr;
    tide::Layer* parent = nullptr;
    std::vector<std::string> events;
};

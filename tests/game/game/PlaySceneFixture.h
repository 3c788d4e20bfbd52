#pragma once

#include <vector>

#include "fish/CoinAndAni.h"
#include "fish/Fish.h"
#include "fish/FishArchive.h"
#include "fish/FishCatch.h"
#include "fish/FishLayer.h"
#include "fish/FishNets.h"
#include "game/weapons/PlayFixture.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "weapons/Bullet.h"
#include "weapons/FishingNet.h"
#include "weapons/Weapon.h"

// A single room in play with a frozen reef: fish stand where the test puts them, and every catch
// attempt is certain (chance 100) or hopeless (chance 0) as the test says.
class PlaySceneTest : public PlayTest {
  protected:
    PlaySceneTest() {
        FishArchive::SetExitHandler([](int) {});
        tide::setLogSink([](const std::string&) {});
        FishCatch::chanceSource = &always;
        director()->runWithScene(GameScene::createScene());
        driver.step();
        scene = deepshot::test::runningLayer<GameScene>(director());
        FishLayer::bDingping = true;  // no movement, no spawning
        driver.step(31);              // play starts half a second after the scene
    }
    ~PlaySceneTest() override {
        FishCatch::chanceSource = &FishCatch::catchChance;
        FishArchive::SetExitHandler(nullptr);
        tide::setLogSink(nullptr);
        FishLayer::bDingping = FishLayer::bSuoding = false;
    }

    static float always(int, int, int, float, int, float) { return 100; }
    static float never(int, int, int, float, int, float) { return 0; }

    // A fish of `kind` standing at `at` with a hit radius of `radius`.
    Fish* addFish(int kind, const tide::Vec2& at, float radius = 30, char slot = -1,
                  char count = 1) {
        Fish* fish = Fish::create(static_cast<unsigned char>(kind), slot, count);
        fish->hitNodes.clear();
        fish->hitRadii.clear();
        fish->radius = radius;
        fish->fishSprite->setPosition(at);
        scene->getFishLayer()->addChild(fish, 10);
        scene->getFishLayer()->fishList.push_back(fish);
        return fish;
    }
    // A bullet of the player's seat (or another) standing at `at` and moving by `velocity`.
    Bullet* addBullet(int kind, const tide::Vec2& at, int seat = 4, int cannonIndex = 5,
                      const tide::Vec2& velocity = tide::Vec2(0, 0)) {
        Weapon* weapon = scene->getCannonLayer()->getWeapon();
        Bullet* bullet =
            Bullet::create(static_cast<unsigned char>(kind), static_cast<char>(cannonIndex),
                           static_cast<char>(seat), -1);
        bullet->setPosition(at);
        bullet->beginPos = at - velocity;
        bullet->velocity = velocity;
        weapon->addChild(bullet, 100);
        weapon->seatBullets[seat].push_back(bullet);
        return bullet;
    }
    std::vector<CoinAndAni*> coins() {
        std::vector<CoinAndAni*> found;
        for (tide::Node* child : scene->getChildren()) {
            if (auto* coin = dynamic_cast<CoinAndAni*>(child)) found.push_back(coin);
        }
        return found;
    }
    Weapon* weapon() { return scene->getCannonLayer()->getWeapon(); }
    tide::Size screen() { return director()->getVisibleSize(); }

    GameScene* scene = nullptr;
};

#pragma once

// The whole game on the generated pack: the pack first on the search path, as the game has it,
// the test's own folder after it. A fish archive that fails to read does not end the test
// process, and each test starts and ends with no missing asset on record.

#include "account/GameBegin.h"
#include "app/LogoLayer.h"
#include "fish/FishArchive.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"

class PackGameTest : public GameTest {
  protected:
    PackGameTest() {
        tide::FileUtils::getInstance()->setSearchPaths(
            {DEEPSHOT_ASSETS_DIR, deepshot::test::testAssetsDir()});
        FishArchive::SetExitHandler([](int) {});
        tide::MissingAssets::clear();
    }
    ~PackGameTest() override {
        FishArchive::SetExitHandler(nullptr);
        tide::MissingAssets::clear();
    }

    // Steps frames until a layer of type T runs, at most `frames` of them.
    template <typename T>
    bool runUntil(int frames) {
        return driver.stepUntil(
            [this] { return deepshot::test::runningLayer<T>(director()) != nullptr; }, frames);
    }

    // Starts the game from its logo and plays as a guest: true once the hall runs.
    bool enterHallAsGuest() {
        director()->runWithScene(LogoLayer::createScene());
        driver.step();
        if (!runUntil<GameBegin>(30)) return false;
        deepshot::test::runningLayer<GameBegin>(director())->goXiuxian();
        return runUntil<HallBase>(30);
    }
};

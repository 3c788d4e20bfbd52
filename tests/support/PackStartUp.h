#pragma once

#include "account/GameBegin.h"
#include "app/LogoLayer.h"
#include "support/GameFixture.h"
#include "tide/resources/FileUtils.h"

namespace deepshot::test {

// Runs the real start-up with the generated pack (the test's own asset folder first) until the
// start screen stands, so the shared sheets and the message table are loaded as in the game.
// Returns the start screen, or null when it did not come.
inline GameBegin* startUpWithPack(tide::HeadlessDriver& driver) {
    tide::FileUtils::getInstance()->setSearchPaths({testAssetsDir(), DEEPSHOT_ASSETS_DIR});
    driver.director()->runWithScene(LogoLayer::createScene());
    driver.stepUntil([&driver] { return runningLayer<GameBegin>(driver.director()) != nullptr; },
                     60);
    return runningLayer<GameBegin>(driver.director());
}

}  // namespace deepshot::test

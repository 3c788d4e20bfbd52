/*
 * Runs particle emitters in a live scene with fixed time steps and checks how many particles
 * exist, where they are and how they look. Settings travel in a ValueMap, built by the fixture or
 * read from a plist, and become a ParticleSystem that the scene updates on each driver step.
 * Births depend on rate and elapsed time, so the expected counts follow from rate x step x frames.
 * The plist tests also change the search paths of the shared FileUtils and clear them at the end.
 */
#include "NodeTestSupport.h"

#include <fstream>

#include "support/TempDataDir.h"
#include "tide/resources/FileUtils.h"
#include "tide/scene/ParticleSystem.h"

using namespace tide;
using namespace nodetest;

namespace {

class ParticleTest : public NodeTest {
  protected:
    // An emitter of `rate` particles a second that live `life` seconds, at most `max` at once.
    static ValueMap emitter(float rate, float life, int max) {
        // Keys left out take the emitter's defaults; tests add further keys to the returned map
        // before calling add().
        ValueMap d;
        d["emissionRate"] = Value(rate);
        d["particleLifespan"] = Value(life);
        d["maxParticles"] = Value(max);
        return d;
    }
    // The system must be in the running scene for driver.step to update it. The returned pointer
    // holds no reference, so it may dangle once the system leaves its parent.
    ParticleSystem* add(const ValueMap& d) {
        ParticleSystem* system = ParticleSystem::createWithDictionary(d);
        scene->addChild(system);
        return system;
    }
};

TEST_F(ParticleTest, EmitsAtItsRateUpToItsMaximum) {
    struct Case {
        float rate, life;
        int max, frames;
        size_t expected;
    };
    // Steps last 0.1 s, so a rate of 10 gives one birth a frame. In the last case about 30 x 0.25
    // = 7.5 particles are alive, so 6 to 8 pass; the long-lived cases must match exactly.
    const Case cases[] = {
        {10, 100, 100, 10, 10},  // 10 a second for a second
        {10, 100, 100, 25, 25},
        {1000, 100, 5, 10, 5},    // capped
        {30, 0.25f, 100, 20, 7},  // births balance deaths: rate x life, give or take a frame
    };
    for (const Case& c : cases) {
        ParticleSystem* system = add(emitter(c.rate, c.life, c.max));
        driver.step(c.frames, 0.1f);
        EXPECT_NEAR(static_cast<double>(system->getParticleCount()),
                    static_cast<double>(c.expected), c.life < 1 ? 1.0 : 0.0)
            << "rate " << c.rate << " max " << c.max;
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, DefaultRateFillsTheMaximumOverOneLifespan) {
    ValueMap d;
    d["maxParticles"] = Value(50);
    d["particleLifespan"] = Value(2.0);
    ParticleSystem* system = add(d);
    // With no emissionRate key the rate is maximum / lifespan: 50 / 2 = 25.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 25);
    EXPECT_EQ(system->getDuration(), ParticleSystem::DURATION_INFINITY);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 32) << "the soft disc stands in for a texture";
}

TEST_F(ParticleTest, FiniteDurationStopsThenAutoRemoveLeavesTheParent) {
    ValueMap d = emitter(20, 0.5f, 100);
    d["duration"] = Value(0.5);
    ParticleSystem* system = add(d);
    system->setAutoRemoveOnFinish(true);
    // Holds a reference because auto-remove detaches the system during a step, and the checks
    // after that still read it.
    RefPtr<ParticleSystem> watch(system);
    driver.step(5, 0.1f);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), scene);
    const size_t emitted = system->getParticleCount();
    EXPECT_GT(emitted, 0u);
    driver.step(1, 0.1f);
    EXPECT_LE(system->getParticleCount(), emitted) << "no new particles after the duration";
    // This brings the time to 1.2 s. The last birth came by 0.5 s and lives 0.5 s, so all
    // particles are gone by then and the system may leave the scene.
    driver.step(6, 0.1f);
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(watch->getReferenceCount(), 1u) << "only the test still holds it";
}

TEST_F(ParticleTest, StopLetsParticlesFinishAndResetStartsAgain) {
    ParticleSystem* system = add(emitter(10, 1, 100));
    driver.step(5, 0.1f);
    ASSERT_EQ(system->getParticleCount(), 5u);
    system->stopSystem();
    driver.step(1, 0.1f);
    EXPECT_EQ(system->getParticleCount(), 5u);
    // The fifth particle is born by 0.5 s and dies by 1.5 s; these steps reach 1.6 s. Finished
    // means stopped and empty, not merely stopped.
    driver.step(10, 0.1f);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), scene) << "without auto-remove a finished emitter stays";
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    driver.step(3, 0.1f);
    EXPECT_EQ(system->getParticleCount(), 3u);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ValueMap d = emitter(50, 5, 100);
    d["angleVariance"] = Value(180.0);
    d["speedVariance"] = Value(50.0);
    d["sourcePositionVariancex"] = Value(20.0);
    auto run = [&]() {
        // The seed is shared by all systems, so it is set again before each run creates and steps
        // its own.
        ParticleSystem::setRandomSeed(42);
        ParticleSystem* system = add(d);
        driver.step(10, 0.05f);
        std::vector<Vec2> positions;
        for (const auto& p : system->getParticles()) positions.push_back(p.pos);
        system->removeFromParent();
        return positions;
    };
    const std::vector<Vec2> first = run();
    // 50 x 0.05 is 2.5 births a frame. The half must carry over to the next frame for ten frames
    // to give 25; dropping it would give 20.
    ASSERT_EQ(first.size(), 25u);
    EXPECT_EQ(run(), first);
    EXPECT_NE(first[0], first[1]) << "variances spread the particles";
}

TEST_F(ParticleTest, FreeParticlesStayWhereTheyWereBornRelativeOnesFollow) {
    ValueMap d = emitter(10, 10, 100);
    // Without speed the particle stays at its birth point, so a change in where it is drawn comes
    // from moving the node.
    d["speed"] = Value(0.0);
    for (int type : {0, 1}) {
        d["positionType"] = Value(type);
        ParticleSystem* system = add(d);
        system->setPosition(100, 100);
        driver.step(1, 0.1f);
        ASSERT_EQ(system->getParticleCount(), 1u);
        system->setPosition(300, 100);
        // This default step is too short for a second birth at this rate. A second particle born
        // at x = 300 would widen the bounds of the free case beyond 32.
        frame();
        ASSERT_EQ(renderer.batches.size(), 1u);
        const Rect drawn = renderer.batches[0].bounds();
        EXPECT_NEAR(drawn.getMidX(), type == 0 ? 100 : 300, 1e-3f) << "position type " << type;
        EXPECT_NEAR(drawn.size.width, 32, 1e-3f);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, ColourSizeAndGravityChangeOverALife) {
    ValueMap d = emitter(10, 1, 100);
    d["speed"] = Value(0.0);
    d["gravityy"] = Value(-100.0);
    d["startParticleSize"] = Value(10.0);
    d["finishParticleSize"] = Value(30.0);
    d["startColorRed"] = Value(1.0);
    d["finishColorRed"] = Value(0.0);
    d["startColorAlpha"] = Value(1.0);
    d["finishColorAlpha"] = Value(0.0);
    d["blendAdditive"] = Value(true);
    ParticleSystem* system = add(d);
    driver.step(1, 0.1f);  // born and moved by one step
    driver.step(4, 0.1f);  // half its life gone
    // The oldest particle is 0.5 s into a life of 1 s, so size is halfway from 10 to 30 and red
    // halfway from 1 to 0. Speed is 0, so gravity alone takes y below 0.
    const auto& p = system->getParticles().front();
    EXPECT_NEAR(p.size, 20, 0.01f);
    EXPECT_NEAR(p.color[0], 0.5f, 0.01f);
    EXPECT_LT(p.pos.y, 0);
    frame();
    ASSERT_FALSE(renderer.batches.empty());
    EXPECT_EQ(renderer.batches[0].blend, BlendMode::Additive);
}

TEST_F(ParticleTest, LoadsOurPlistFormat) {
    deepshot::test::TempDataDir dir;
    // The XML declaration must be the first thing in the file, so the text starts right after the
    // opening bracket. The temporary stream closes at the end of the statement, before the plist
    // is read.
    std::ofstream(dir.file("burst.plist")) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>7</integer>
  <key>duration</key><real>0.2</real>
  <key>emissionRate</key><real>100</real>
  <key>particleLifespan</key><real>3</real>
  <key>blendAdditive</key><true/>
  <key>positionType</key><integer>1</integer>
  <key>textureFileName</key><string>nothing_here.png</string>
</dict></plist>)";
    FileUtils::getInstance()->addSearchPath(dir.path(), true);
    ParticleSystem* system = ParticleSystem::create("burst.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 7);
    EXPECT_FLOAT_EQ(system->getDuration(), 0.2f);
    EXPECT_EQ(system->getBlendMode(), BlendMode::Additive);
    EXPECT_EQ(system->getPositionType(), ParticleSystem::PositionType::RELATIVE);
    EXPECT_NE(system->getTexture(), nullptr) << "a missing picture falls back to the disc";
    EXPECT_EQ(ParticleSystem::create("absent.plist"), nullptr);
    // FileUtils is a single shared instance, so the path is cleared to keep it out of later tests.
    FileUtils::getInstance()->setSearchPaths({});
}

// A design that was read is kept by name, so rewriting spark.plist from 7 to 9 goes unnoticed. A
// failed lookup is not kept, so late.plist is found as soon as it exists.
TEST_F(ParticleTest, ADesignIsReadOnceWhileTheSearchPathsStay) {
    deepshot::test::TempDataDir dir;
    const auto write = [&](const std::string& name, int max) {
        std::ofstream(dir.file(name)) << "<plist version=\"1.0\"><dict><key>maxParticles</key>"
                                      << "<integer>" << max << "</integer></dict></plist>";
    };
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({dir.path()});
    write("spark.plist", 7);
    ASSERT_NE(ParticleSystem::create("spark.plist"), nullptr);
    write("spark.plist", 9);
    EXPECT_EQ(ParticleSystem::create("spark.plist")->getTotalParticles(), 7) << "not read again";

    EXPECT_EQ(ParticleSystem::create("late.plist"), nullptr);
    write("late.plist", 3);
    ASSERT_NE(ParticleSystem::create("late.plist"), nullptr) << "a missing design is asked again";

    // The first path is the same, so the same spark.plist is found; the changed list alone makes
    // it be read again, now giving 9.
    files->setSearchPaths({dir.path(), dir.path() + "more/"});
    EXPECT_EQ(ParticleSystem::create("spark.plist")->getTotalParticles(), 9)
        << "other search paths, other files";
    files->setSearchPaths({});
}

}  // namespace

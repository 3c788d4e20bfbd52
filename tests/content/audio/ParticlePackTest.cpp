// Every particle row of the manifest against the generated pack: a plist of our particle format
// with known keys of the right types, values a particle system can run, and a texture that
// decodes; run through the engine's particle system as the game runs them, every effect emits
// with its own picture, effects that the game removes when finished do finish and ambient ones
// never stop.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "content/SourceManifest.h"
#include "support/HeadlessTest.h"
#include "tide/base/Ref.h"
#include "tide/base/Value.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/Image.h"
#include "tide/resources/Plist.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/ParticleSystem.h"
#include "tide/scene/Scene.h"

namespace {

using content::AssetType;
using content::ManifestEntry;
using tide::Value;

using contenttest::manifest;

// The keys of the format and the type each is written as.
const std::map<std::string, Value::Type>& formatKeys() {
    // Built by a lambda that runs on the first call and kept in a static, so every call returns
    // the same map. The key check depends on that: it compares an iterator from one call with
    // end() from another.
    static const std::map<std::string, Value::Type> keys = [] {
        std::map<std::string, Value::Type> k;
        for (const char* real : {"duration",
                                 "emissionRate",
                                 "particleLifespan",
                                 "particleLifespanVariance",
                                 "angle",
                                 "angleVariance",
                                 "speed",
                                 "speedVariance",
                                 "gravityx",
                                 "gravityy",
                                 "sourcePositionVariancex",
                                 "sourcePositionVariancey",
                                 "startParticleSize",
                                 "startParticleSizeVariance",
                                 "finishParticleSize",
                                 "finishParticleSizeVariance",
                                 "rotationStart",
                                 "rotationStartVariance",
                                 "rotationEnd",
                                 "rotationEndVariance"})
            k[real] = Value::Type::DOUBLE;
        // Two phases, four channels and two forms give 16 keys, such as "startColorRed" and
        // "startColorVarianceRed". All of them contain "Color", the text by which the value check
        // later picks out colours.
        for (const char* phase : {"start", "finish"})
            for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
                k[std::string(phase) + "Color" + channel] = Value::Type::DOUBLE;
                k[std::string(phase) + "ColorVariance" + channel] = Value::Type::DOUBLE;
            }
        // These four must be written as exactly the type given here; the leniency towards whole
        // numbers covers the DOUBLE keys alone.
        k["maxParticles"] = Value::Type::INTEGER;
        k["positionType"] = Value::Type::INTEGER;
        k["blendAdditive"] = Value::Type::BOOLEAN;
        k["textureFileName"] = Value::Type::STRING;
        return k;
    }();
    return keys;
}

// The fallback stands in for an absent key only. A present value of another type still goes
// through asDouble(), so types have to be checked separately.
double number(const tide::ValueMap& m, const std::string& key, double fallback) {
    auto it = m.find(key);
    return it == m.end() ? fallback : it->second.asDouble();
}

class ParticlePack : public HeadlessTest {
  protected:
    // errors().front() is evaluated only when the assertion fails, so it never runs on an empty
    // list. The search path set here is what lets the tests resolve the manifest's relative names.
    void SetUp() override {
        ASSERT_TRUE(manifest().errors().empty()) << manifest().errors().front();
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
    }
    // Resolves the name through the search paths, so it gives the pack's file only after SetUp has
    // run.
    static tide::ValueMap load(const std::string& name) {
        return tide::readPlistFile(tide::FileUtils::getInstance()->fullPathForFilename(name));
    }
};

// The names are written out because the other manifest-driven tests walk whatever rows exist: a
// dropped row would simply go unchecked there, but fails here. EXPECT lets one run report every
// missing name.
TEST_F(ParticlePack, TheManifestNamesEveryParticleFileTheGameLoads) {
    for (const char* name : {"zidan1.plist",
                             "zidan2.plist",
                             "zidan3.plist",
                             "zidan4.plist",
                             "zidan7.plist",
                             "jinbi.plist",
                             "33333.plist",
                             "baoza05.plist",
                             "baoza02.plist",
                             "xuehua.plist",
                             "particlefanwei1.plist",
                             "particlefanwei2.plist",
                             "particlefanwei3.plist",
                             "oooo.plist",
                             "fanwei02.plist",
                             "scene_dian.plist",
                             "scene_dian1.plist",
                             "screen_paopao.plist",
                             "left_yanwu.plist",
                             "right_yanwu.plist",
                             "star.plist",
                             "mf_xing.plist",
                             "mf_yun.plist"})
        EXPECT_NE(manifest().find(AssetType::Particle, name), nullptr) << name;
}

TEST_F(ParticlePack, EveryParticleFileHoldsKnownKeysRunnableValuesAndADecodableTexture) {
    const std::vector<const ManifestEntry*> rows = manifest().ofType(AssetType::Particle);
    // With no rows the loop below would pass without checking anything.
    ASSERT_FALSE(rows.empty());
    for (const ManifestEntry* e : rows) {
        SCOPED_TRACE(e->name + " (" + e->source + ")");
        const tide::ValueMap m = load(e->name);
        ASSERT_FALSE(m.empty()) << "missing or not a plist dictionary";
        for (const auto& kv : m) {
            auto known = formatKeys().find(kv.first);
            // A misspelt key would be ignored and the effect would run on the default.
            ASSERT_TRUE(known != formatKeys().end()) << "unknown key " << kv.first;
            // Whole-number reals may be written as integers; every other type must match.
            const bool numeric =
                known->second == Value::Type::DOUBLE && kv.second.getType() == Value::Type::INTEGER;
            // The allowance goes one way: an INTEGER is accepted where a DOUBLE is due, but a real
            // number for maxParticles fails.
            EXPECT_TRUE(numeric || kv.second.getType() == known->second) << kv.first;
        }
        // The fallbacks let a file omit a key and still be judged as a whole. With none of these
        // keys present, the emission rate is taken as 100 / 1 = 100, which passes.
        const double maxParticles = number(m, "maxParticles", 100);
        const double life = number(m, "particleLifespan", 1);
        EXPECT_GE(maxParticles, 1);
        EXPECT_LE(maxParticles, 1000);
        EXPECT_GT(life, 0);
        // The shortest life is the lifespan less its variance: 1 with a variance of 0.4 gives 0.6,
        // while a variance of 1.2 would give -0.2. Equal values are accepted.
        EXPECT_LE(number(m, "particleLifespanVariance", 0), life) << "lives would go negative";
        EXPECT_GT(number(m, "emissionRate", maxParticles / life), 0);
        const double duration = number(m, "duration", -1);
        // -1 marks endless emission and is also assumed when the key is absent. Any other duration
        // must be above 0 and at most 5 seconds, so 0 itself is refused.
        EXPECT_TRUE(duration == -1 || (duration > 0 && duration <= 5)) << duration;
        EXPECT_GT(number(m, "startParticleSize", 32), 0);
        // Unlike the start size, the finish size may be 0, for particles that shrink to nothing.
        // -1 is the one negative value accepted, and an absent key counts as -1.
        const double finish = number(m, "finishParticleSize", -1);
        EXPECT_TRUE(finish == -1 || finish >= 0) << finish;
        for (const auto& kv : m) {
            // Selecting by name covers the variances as well as the colours themselves, so both
            // must lie between 0 and 1.
            if (kv.first.find("Color") == std::string::npos) continue;
            EXPECT_GE(kv.second.asDouble(), 0) << kv.first;
            EXPECT_LE(kv.second.asDouble(), 1) << kv.first;
        }
        EXPECT_TRUE(number(m, "positionType", 0) == 0 || number(m, "positionType", 0) == 1);

        auto texture = m.find("textureFileName");
        ASSERT_NE(texture, m.end()) << "every effect of the pack draws its own picture";
        // Pictures are looked up beside their plist: "a/b.plist" gives "a/". For a name without a
        // slash find_last_of returns npos, npos + 1 wraps to 0, and the folder is empty.
        const std::string folder = e->name.substr(0, e->name.find_last_of('/') + 1);
        const std::string path = tide::FileUtils::getInstance()->fullPathForFilename(
            folder + texture->second.asString());
        tide::Image image;
        ASSERT_TRUE(image.initWithImageFile(path)) << texture->second.asString();
        EXPECT_GT(image.getWidth(), 0);
        EXPECT_LE(image.getWidth(), 128) << "a particle picture is small";
    }
}

// The effects the game removes when they finish (or resets for every use): each must end.
const char* const kOneShots[] = {
    "zidan1.plist",          "zidan2.plist", "zidan3.plist",          "zidan4.plist",
    "zidan7.plist",          "jinbi.plist",  "33333.plist",           "baoza05.plist",
    "baoza02.plist",         "xuehua.plist", "particlefanwei1.plist", "particlefanwei2.plist",
    "particlefanwei3.plist", "oooo.plist",   "fanwei02.plist"};
// The emitters placed once when a screen opens: they must keep emitting while it is shown.
const char* const kAmbient[] = {"scene_dian.plist", "scene_dian1.plist", "screen_paopao.plist",
                                "left_yanwu.plist", "right_yanwu.plist", "star.plist",
                                "mf_xing.plist",    "mf_yun.plist"};

// Each fallback is chosen to fail its own check: a missing duration reads as -1 among the
// one-shots and as 0 among the ambient emitters. Neither kind can leave the key out, and an
// unreadable file fails too.
TEST_F(ParticlePack, OneShotEffectsFinishAndAmbientEmittersRunForEver) {
    for (const char* name : kOneShots)
        EXPECT_GT(number(load(name), "duration", -1), 0) << name << " would never be removed";
    for (const char* name : kAmbient) EXPECT_EQ(number(load(name), "duration", 0), -1) << name;
}

TEST_F(ParticlePack, TheEngineRunsEveryEffectWithItsOwnPictureAndRemovesTheOneShots) {
    tide::Scene* scene = tide::Scene::create();
    director()->runWithScene(scene);
    // One frame is run with the new scene before any effect is added to it.
    driver.step(1);
    // A fixed seed makes the random variation of the particles repeatable from run to run.
    tide::ParticleSystem::setRandomSeed(7);
    const float dt = 1.0f / 60;
    for (const ManifestEntry* e : manifest().ofType(AssetType::Particle)) {
        SCOPED_TRACE(e->name);
        const std::string path = tide::FileUtils::getInstance()->fullPathForFilename(e->name);
        const tide::ValueMap m = load(e->name);
        tide::ParticleSystem* system = tide::ParticleSystem::create(e->name);
        ASSERT_NE(system, nullptr);
        const std::string picture =
            path.substr(0, path.find_last_of('/') + 1) + m.at("textureFileName").asString();
        // This compares pointers, so it relies on the cache returning the same texture object for
        // the same path. The path is built from the plist's own folder, as in the file check
        // above.
        EXPECT_EQ(system->getTexture(), tide::TextureCache::getInstance()->addImage(picture))
            << "drawn with the stand-in disc instead of " << picture;
        // Holds a reference of its own, since a finished one-shot is removed from the scene during
        // the steps below. Without it, the later getParent() call could reach a destroyed object.
        tide::RefPtr<tide::ParticleSystem> watch(system);
        // Set for ambient emitters as well, so one that wrongly finished would not pass for a
        // running one.
        system->setAutoRemoveOnFinish(true);
        system->setPosition(tide::Vec2(512, 288));
        scene->addChild(system);
        // A burst shows at once; an ambient emitter may take a moment for its first particle.
        const double firstWithin = system->getDuration() > 0 ? 0.1 : 1.0;
        // The cast rounds down and the float dt lies slightly above 1/60, so the limits come to 5
        // frames for a burst and 59 for an ambient emitter. stepUntil ends early once a particle
        // exists.
        EXPECT_TRUE(driver.stepUntil([&] { return system->getParticleCount() > 0; },
                                     static_cast<int>(firstWithin / dt), dt))
            << "nothing emitted in " << firstWithin << " s";
        const double duration = system->getDuration();
        if (duration > 0) {
            // Gone once the last particle born at the end of the emission has lived its life.
            const double longest = duration + number(m, "particleLifespan", 1) +
                                   number(m, "particleLifespanVariance", 0);
            // For a duration of 0.5, a lifespan of 1 and a variance of 0.2, the longest is 1.7 s;
            // with the 0.3 s margin that makes 2 s, or 120 frames. Rounding up keeps the wait from
            // falling short, and the frames already stepped add more slack.
            driver.step(static_cast<int>(std::ceil((longest + 0.3) / dt)), dt);
            EXPECT_EQ(system->getParent(), nullptr) << "still on screen after " << longest << " s";
        } else {
            // 600 frames are ten seconds, twice the longest duration allowed for a finite effect.
            driver.step(600, dt);
            EXPECT_TRUE(system->isActive());
            EXPECT_GT(system->getParticleCount(), 0u) << "an ambient emitter ran dry";
            // Ambient emitters do not leave by themselves, so each is taken out before the next
            // row adds its own system.
            system->removeFromParent();
        }
    }
}

}  // namespace

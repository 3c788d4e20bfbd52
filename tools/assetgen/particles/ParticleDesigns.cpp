/*
 * Holds a table of named particle emitters and turns one of them into property list text for a
 * manifest entry. Each design starts from one of two base recipes, a finite burst or an endless
 * emitter, and then overwrites single keys in its map of values. The table is built on the first
 * lookup and only read afterwards. To write a plist, the entry's drawer picks the design, the
 * entry's numeric parameters are laid over a copy of its values, and the result is serialized with
 * the blend flag and an optional texture name. One key set decides which parameters count as
 * numeric.
 */
#include "particles/ParticleDesigns.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "tide/resources/Plist.h"

namespace assetgen {

namespace {

// The integer keys of the format; every other numeric key is a real.
const std::set<std::string> kIntegerKeys = {"maxParticles", "positionType"};

// Built once, on first use. The 22 plain names are listed and the 16 colour names are generated,
// 38 in all. A key missing here can still be set by a design, but the manifest could not override
// it.
const std::set<std::string>& numericKeys() {
    static const std::set<std::string> keys = [] {
        std::set<std::string> k = {"maxParticles",
                                   "duration",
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
                                   "rotationEndVariance",
                                   "positionType"};
        for (const char* phase : {"start", "finish"})
            for (const char* channel : {"Red", "Green", "Blue", "Alpha"}) {
                // For "start" and "Red" these two lines give startColorRed and
                // startColorVarianceRed.
                k.insert(std::string(phase) + "Color" + channel);
                k.insert(std::string(phase) + "ColorVariance" + channel);
            }
        return k;
    }();
    return keys;
}

using Values = std::map<std::string, double>;

// Colours as start and finish RGBA.
void colours(Values& v, double r0, double g0, double b0, double a0, double r1, double g1, double b1,
             double a1) {
    v["startColorRed"] = r0;
    v["startColorGreen"] = g0;
    v["startColorBlue"] = b0;
    v["startColorAlpha"] = a0;
    v["finishColorRed"] = r1;
    v["finishColorGreen"] = g1;
    v["finishColorBlue"] = b1;
    v["finishColorAlpha"] = a1;
}

// A one-shot burst from a point: `count` particles thrown out in every direction.
ParticleDesign burst(int count, double duration, double life, double speed, double size,
                     double finishSize, bool additive) {
    ParticleDesign d;
    d.additive = additive;
    // Only keys that are set here or by the caller reach the plist; gravity, for example, is
    // absent unless a design or the manifest adds it.
    Values& v = d.values;
    v["maxParticles"] = count;
    v["duration"] = duration;
    // The rate that releases the whole count within the duration: 60 particles over 0.3 s gives
    // 200 per second. The duration must therefore not be zero.
    v["emissionRate"] = count / duration;
    v["particleLifespan"] = life;
    v["particleLifespanVariance"] = life * 0.3;
    v["angle"] = 90;
    // 90 plus or minus 180 degrees covers the full circle; designs that need a direction narrow
    // this afterwards.
    v["angleVariance"] = 180;
    v["speed"] = speed;
    v["speedVariance"] = speed * 0.35;
    v["startParticleSize"] = size;
    v["startParticleSizeVariance"] = size * 0.3;
    v["finishParticleSize"] = finishSize;
    v["sourcePositionVariancex"] = 8;
    v["sourcePositionVariancey"] = 8;
    return d;
}

// A gentle emitter that runs for ever.
ParticleDesign ambient(int count, double life, double angle, double angleVar, double speed,
                       double size, double finishSize, bool additive) {
    ParticleDesign d;
    d.additive = additive;
    Values& v = d.values;
    v["maxParticles"] = count;
    v["duration"] = -1;
    // With no finite duration to divide by, the rate comes from the lifespan: 25 particles living
    // 5 s need 5 new ones per second to keep about 25 alive.
    v["emissionRate"] = count / life;
    v["particleLifespan"] = life;
    v["particleLifespanVariance"] = life * 0.3;
    v["angle"] = angle;
    v["angleVariance"] = angleVar;
    v["speed"] = speed;
    v["speedVariance"] = speed * 0.4;
    v["startParticleSize"] = size;
    v["startParticleSizeVariance"] = size * 0.4;
    v["finishParticleSize"] = finishSize;
    return d;
}

// Designs are stored by copy, so a block can go on changing its local design and store it again
// under a second name. Such a variant inherits everything that is not overwritten in between.
// Names must be unique, because a later assignment to the same name replaces the earlier design.
std::map<std::string, ParticleDesign> makeDesigns() {
    std::map<std::string, ParticleDesign> all;

    // Nets opening: sparkles that grow livelier with the cannon.
    struct NetLook {
        const char* name;
        int count;
        double speed, size, r, g, b;
    };
    const NetLook nets[] = {{"net1", 24, 90, 18, 0.55, 0.9, 1.0},
                            {"net2", 32, 120, 22, 0.45, 1.0, 0.7},
                            {"net3", 42, 150, 26, 0.95, 0.55, 1.0},
                            {"net4", 54, 185, 30, 1.0, 0.65, 0.3},
                            {"net_vip", 72, 220, 32, 1.0, 0.85, 0.3}};
    for (const NetLook& n : nets) {
        ParticleDesign d = burst(n.count, 0.12, 0.45, n.speed, n.size, 4, true);
        // Both ends share one colour and only alpha falls from 1 to 0, so the sparkles fade
        // without changing hue.
        colours(d.values, n.r, n.g, n.b, 1, n.r, n.g, n.b, 0);
        d.values["startColorVarianceRed"] = 0.1;
        d.values["startColorVarianceGreen"] = 0.1;
        all[n.name] = d;
    }

    // Coins thrown up that fall back, spinning.
    {
        ParticleDesign d = burst(60, 0.3, 1.4, 380, 28, 22, false);
        // Narrows the full circle to 40..140 degrees, an upward cone. At speed 380 against gravity
        // 600, a coin thrown straight up turns after about 0.63 s and is back at its starting
        // height after about 1.27 s, within the mean life of 1.4 s.
        d.values["angleVariance"] = 50;
        d.values["gravityy"] = -600;
        d.values["sourcePositionVariancex"] = 20;
        d.values["rotationStartVariance"] = 180;
        d.values["rotationEnd"] = 360;
        d.values["rotationEndVariance"] = 180;
        colours(d.values, 1, 1, 1, 1, 1, 1, 1, 0.2);
        all["coin_fountain"] = d;
        // The golden catch: more coins, wider, longer.
        d.values["maxParticles"] = 120;
        d.values["duration"] = 0.6;
        // The rate was worked out inside burst, so a new count or duration does not change it and
        // it has to be kept in step by hand: 120 / 0.6 = 200. Variances stay as they were too; the
        // lifespan's is still 1.4 * 0.3 = 0.42.
        d.values["emissionRate"] = 200;
        d.values["particleLifespan"] = 1.6;
        d.values["angleVariance"] = 180;
        d.values["speed"] = 300;
        d.values["gravityy"] = -300;
        d.values["startParticleSize"] = 30;
        all["coin_scatter"] = d;
    }

    // Explosions: a hot flash of fire, and a slower puff that cools to smoke.
    {
        ParticleDesign d = burst(80, 0.15, 0.7, 220, 60, 20, true);
        colours(d.values, 1, 0.8, 0.3, 1, 1, 0.2, 0, 0);
        d.values["startColorVarianceGreen"] = 0.1;
        all["explosion_fire"] = d;
        // Unlike the fire, the puffs grow, from 80 to 120, and blend normally: additive blending
        // can only brighten what lies behind, so grey smoke would show as a glow.
        ParticleDesign s = burst(60, 0.2, 1.0, 150, 80, 120, false);
        colours(s.values, 1, 0.55, 0.2, 0.9, 0.3, 0.3, 0.3, 0);
        all["explosion_smoke"] = s;
    }

    // The area cannon's blast at three strengths, and its rings.
    struct Blast {
        const char* name;
        int count;
        double speed, r, g, b;
    };
    const Blast blasts[] = {{"area1", 100, 260, 1.0, 0.7, 0.2},
                            {"area2", 140, 320, 1.0, 0.4, 0.35},
                            {"area3", 180, 380, 0.85, 0.5, 1.0}};
    for (const Blast& b : blasts) {
        ParticleDesign d = burst(b.count, 0.2, 0.8, b.speed, 50, 10, true);
        // Green and blue drop to 30 percent while red holds, which pulls each blast towards red as
        // it fades: area1 goes from 0.7 and 0.2 to 0.21 and 0.06.
        colours(d.values, b.r, b.g, b.b, 1, b.r, b.g * 0.3, b.b * 0.3, 0);
        all[b.name] = d;
    }
    {
        // Six particles that stay on one spot and swell from 40 to 360. The spreads in position
        // and starting size that burst adds are zeroed below, so that the copies remain
        // concentric.
        ParticleDesign d = burst(6, 0.1, 0.6, 0, 40, 360, true);
        d.values["speedVariance"] = 0;
        d.values["particleLifespanVariance"] = 0.1;
        d.values["startParticleSizeVariance"] = 0;
        d.values["sourcePositionVariancex"] = 0;
        d.values["sourcePositionVariancey"] = 0;
        colours(d.values, 1, 0.9, 0.6, 0.9, 1, 0.6, 0.2, 0);
        all["shockwave"] = d;
        d.values["finishParticleSize"] = 260;
        colours(d.values, 0.6, 0.95, 1, 0.9, 0.3, 0.7, 1, 0);
        all["shockwave_small"] = d;
    }

    // Freezing: snowflakes drifting down over a wide area.
    {
        ParticleDesign d = burst(60, 1.0, 2.0, 60, 24, 12, false);
        d.values["angle"] = 270;
        d.values["angleVariance"] = 30;
        d.values["gravityy"] = -40;
        d.values["sourcePositionVariancex"] = 200;
        d.values["sourcePositionVariancey"] = 120;
        d.values["rotationStartVariance"] = 180;
        d.values["rotationEnd"] = 180;
        d.values["rotationEndVariance"] = 180;
        colours(d.values, 0.85, 0.95, 1, 1, 0.7, 0.9, 1, 0);
        all["snow"] = d;
    }

    // Ambient: drifting motes of light, bubbles, smoke, stars and clouds.
    {
        ParticleDesign d = ambient(25, 5, 90, 20, 15, 8, 4, true);
        d.values["sourcePositionVariancex"] = 40;
        d.values["sourcePositionVariancey"] = 20;
        colours(d.values, 1, 1, 0.8, 0.8, 1, 1, 1, 0);
        d.values["startColorVarianceAlpha"] = 0.2;
        all["motes"] = d;
        // Replaces all eight colour values, but the alpha variance set above carries over to the
        // green motes.
        colours(d.values, 0.7, 1, 0.85, 0.8, 0.8, 1, 1, 0);
        all["motes_green"] = d;
    }
    {
        ParticleDesign d = ambient(20, 6, 90, 10, 40, 14, 18, false);
        d.values["sourcePositionVariancex"] = 60;
        d.values["sourcePositionVariancey"] = 10;
        colours(d.values, 1, 1, 1, 0.7, 1, 1, 1, 0);
        all["bubbles"] = d;
    }
    // The hall's two smoke plumes: a few soft puffs. Every puff is blended over its whole square
    // in every frame the hall shows, so thirty puffs of up to 200 points filled twice the screen.
    for (int side = 0; side < 2; ++side) {
        // The angles 30 and 150 mirror each other about the vertical, so the left plume drifts up
        // to the right and the right one up to the left.
        ParticleDesign d = ambient(10, 7, side == 0 ? 30 : 150, 10, 40, 60, 140, false);
        d.values["sourcePositionVariancex"] = 20;
        d.values["sourcePositionVariancey"] = 40;
        colours(d.values, 0.8, 0.9, 1, 0.35, 0.8, 0.9, 1, 0);
        all[side == 0 ? "smoke_from_left" : "smoke_from_right"] = d;
    }
    {
        ParticleDesign d = ambient(40, 4, 90, 25, 60, 20, 6, true);
        d.values["sourcePositionVariancex"] = 150;
        d.values["rotationEnd"] = 180;
        d.values["rotationEndVariance"] = 90;
        colours(d.values, 1, 0.95, 0.6, 1, 1, 1, 1, 0);
        all["rising_stars"] = d;
        ParticleDesign t = ambient(15, 2, 90, 180, 10, 16, 2, true);
        t.values["sourcePositionVariancex"] = 60;
        t.values["sourcePositionVariancey"] = 40;
        colours(t.values, 1, 0.95, 0.7, 1, 1, 1, 1, 0);
        all["twinkles"] = t;
        ParticleDesign c = ambient(10, 7, 180, 5, 12, 90, 110, false);
        c.values["sourcePositionVariancex"] = 40;
        c.values["sourcePositionVariancey"] = 20;
        colours(c.values, 1, 1, 1, 0.6, 1, 1, 1, 0);
        all["clouds"] = c;
    }
    return all;
}

}  // namespace

// Returns null for an unknown name. The table is never changed after it is built, so a returned
// pointer stays valid and may be kept.
const ParticleDesign* particleDesign(const std::string& drawer) {
    static const std::map<std::string, ParticleDesign> designs = makeDesigns();
    auto it = designs.find(drawer);
    return it == designs.end() ? nullptr : &it->second;
}

// The match is exact and case-sensitive. "texture" and "additive" are not in the set;
// particlePlist reads them separately.
bool isParticleKey(const std::string& key) {
    return numericKeys().count(key) != 0;
}

// On failure `plist` is left untouched and `error` names the entry's source; on success `error` is
// left as it was.
bool particlePlist(const content::ManifestEntry& entry, std::string& plist, std::string& error) {
    const ParticleDesign* design = particleDesign(entry.drawer);
    if (!design) {
        error = entry.source + ": no particle design named '" + entry.drawer + "'";
        return false;
    }
    // A copy, because the design is shared by every entry that names the same drawer.
    std::map<std::string, double> values = design->values;
    for (const auto& kv : entry.params) {
        if (!isParticleKey(kv.first)) continue;
        char* end = nullptr;
        double v = std::strtod(kv.second.c_str(), &end);
        // The whole text must be a finite number. The empty check is needed because strtod then
        // stops at the terminator, just as after a full parse; "12px" stops at the p, and "nan" or
        // "inf" parse completely and are caught by isfinite.
        if (kv.second.empty() || *end != '\0' || !std::isfinite(v)) {
            error = entry.source + ": " + kv.first + "=" + kv.second + " is not a number";
            return false;
        }
        // An override replaces one value and nothing derived from it: maxParticles=48 on net1
        // leaves the rate at 24 / 0.12 = 200. A key that the design never set is added.
        values[kv.first] = v;
    }
    tide::ValueMap root;
    for (const auto& kv : values) {
        // lround takes halves away from zero, so maxParticles=24.5 is written as 25.
        root[kv.first] = kIntegerKeys.count(kv.first) ? tide::Value(int(std::lround(kv.second)))
                                                      : tide::Value(kv.second);
    }
    bool additive = design->additive;
    // The design's own blend mode stands unless the entry names the parameter; any nonzero integer
    // then turns additive blending on and 0 turns it off.
    if (entry.has("additive")) additive = entry.intParam("additive", 0) != 0;
    root["blendAdditive"] = tide::Value(additive);
    if (entry.has("texture")) root["textureFileName"] = tide::Value(entry.param("texture"));
    plist = tide::writePlistToString(tide::Value(std::move(root)));
    return true;
}

}  // namespace assetgen

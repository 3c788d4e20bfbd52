/*
 * Runs particle emitters from settings to triangles. A Design is parsed from a dictionary, or
 * taken from a cache of designs read earlier, and initWithDesign copies it into the emitter and
 * picks a picture. From then on update emits, ages and retires particles, and draw turns the live
 * ones into one batch of quads without changing them. The random generator, the design cache and
 * the default texture are shared by all emitters, so reseeding or changing the search paths
 * reaches beyond one instance.
 */
#include "tide/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"
#include "tide/resources/Plist.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"
#include "tide/scene/ResourceLookup.h"

namespace tide {

namespace {

std::mt19937& generator() {
    // The fixed seed makes an unseeded run repeat itself; 5489 is also the standard's default for
    // this engine.
    static std::mt19937 gen(5489u);
    return gen;
}

float number(const ValueMap& map, const std::string& key, float fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// The design's key names, made once: effects are built from their design many times a second.
struct DesignKeys {
    const std::string maxParticles = "maxParticles", duration = "duration",
                      lifespan = "particleLifespan", lifespanVar = "particleLifespanVariance",
                      emissionRate = "emissionRate", angle = "angle", angleVar = "angleVariance",
                      speed = "speed", speedVar = "speedVariance", gravityX = "gravityx",
                      gravityY = "gravityy", posVarX = "sourcePositionVariancex",
                      posVarY = "sourcePositionVariancey", startSize = "startParticleSize",
                      startSizeVar = "startParticleSizeVariance", endSize = "finishParticleSize",
                      endSizeVar = "finishParticleSizeVariance", startSpin = "rotationStart",
                      startSpinVar = "rotationStartVariance", endSpin = "rotationEnd",
                      endSpinVar = "rotationEndVariance";
    std::string startColor[4], startColorVar[4], endColor[4], endColorVar[4];

    DesignKeys() {
        // The order is the index order of the Design colour arrays, and draw relies on index 3
        // being alpha. For i = 0 the four names are startColorRed, startColorVarianceRed,
        // finishColorRed and finishColorVarianceRed.
        static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i) {
            const std::string c = kChannels[i];
            startColor[i] = "startColor" + c;
            startColorVar[i] = "startColorVariance" + c;
            endColor[i] = "finishColor" + c;
            endColorVar[i] = "finishColorVariance" + c;
        }
    }
};

const DesignKeys& designKeys() {
    static const DesignKeys keys;
    return keys;
}

// Keeps the slash so that a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// Restarts the one shared sequence, so emitters already running draw from the new seed too.
void ParticleSystem::setRandomSeed(uint32_t seed) {
    generator().seed(seed);
}

// A draw of 0 gives -1, and the largest shifted value, 16777215, gives about 0.99999988, so 1 is
// never reached. A float holds 24 bits exactly, which is why no more are kept.
float ParticleSystem::randomMinus1To1() {
    // 24 bits of the draw, mapped onto [-1, 1): the same on every standard library.
    return static_cast<float>(generator()() >> 8) / 8388608.0f - 1.0f;
}

Texture2D* ParticleSystem::defaultTexture() {
    // A soft white disc: full alpha at the centre fading to nothing at the rim.
    static RefPtr<Texture2D> disc;
    if (!disc) {
        constexpr int kSize = 32;
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Samples at pixel centres, so the disc is symmetric: x = 0 maps to -0.96875, and
                // x = 15 and 16 map to -0.03125 and 0.03125.
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::max(0.f, 1.f - d);
                uint8_t* p = &pixels[(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Squaring softens the edge: halfway to the rim a is 0.5 and the stored alpha is
                // 64, not 128.
                p[3] = static_cast<uint8_t>(std::lround(255 * a * a));
            }
        }
        auto* texture = new Texture2D();
        texture->initWithRawData(pixels.data(), kSize, kSize);
        disc = texture;
        // Drops the reference from new, leaving the static pointer as owner for the rest of the
        // run.
        texture->release();
    }
    return disc.get();
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return initAutoreleased(new ParticleSystem(),
                            [&](ParticleSystem& system) { return system.initWithFile(plistFile); });
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueMap& dictionary,
                                                     const std::string& directory) {
    return initAutoreleased(new ParticleSystem(), [&](ParticleSystem& system) {
        return system.initWithDictionary(dictionary, directory);
    });
}

// With the other keys absent, fromDictionary fills in their defaults, and the emission rate
// follows the count: 50 particles with the default life of one second gives 50 per second. No
// texture is named, so the soft disc is used.
ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    ValueMap dictionary;
    dictionary["maxParticles"] = Value(count);
    return createWithDictionary(dictionary);
}

ParticleSystem::ParticleSystem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
}

ParticleSystem::~ParticleSystem() = default;

namespace {

// Designs already read, by the name they were asked for. A name means another file once the
// search paths change, so the designs are forgotten then. A missing or unreadable design is not
// kept: a later pack may bring it.
class DesignCache {
  public:
    // Compares the search paths on every lookup, so no one has to announce a change. The returned
    // pointer is good only until a later lookup clears the map; use it at once.
    const ParticleSystem::Design* find(const std::string& name) {
        const std::vector<std::string>& searchPaths = FileUtils::getInstance()->getSearchPaths();
        if (searchPaths != _searchPaths) {
            _designs.clear();
            _searchPaths = searchPaths;
        }
        auto it = _designs.find(name);
        return it == _designs.end() ? nullptr : &it->second;
    }
    // Call it after find has missed for the same name, since find is what brings _searchPaths up
    // to date. The returned reference points into the map, whose elements stay put when others are
    // added.
    const ParticleSystem::Design& keep(const std::string& name, ParticleSystem::Design design) {
        return _designs[name] = std::move(design);
    }

  private:
    std::vector<std::string> _searchPaths;
    std::unordered_map<std::string, ParticleSystem::Design> _designs;
};

DesignCache& designCache() {
    static DesignCache cache;
    return cache;
}

}  // namespace

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // A hit skips both the path search and the parsing.
    if (const Design* design = designCache().find(plistFile)) return initWithDesign(*design);
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        log("ParticleSystem: cannot find %s", plistFile.c_str());
        MissingAssets::record(MissingAssets::Kind::Particle, plistFile);
        return false;
    }
    // An empty dictionary stands for an unreadable file as well as an empty one. Nothing is cached
    // here, so the next request reads the file again.
    ValueMap dictionary = readPlistFile(path);
    if (dictionary.empty()) {
        log("ParticleSystem: %s is empty or unreadable", plistFile.c_str());
        return false;
    }
    // initWithDesign copies the cached design, so the setters of one emitter don't alter later
    // emitters made from the same file.
    return initWithDesign(
        designCache().keep(plistFile, Design::fromDictionary(dictionary, directoryOf(path))));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& directory) {
    return initWithDesign(Design::fromDictionary(dictionary, directory));
}

ParticleSystem::Design ParticleSystem::Design::fromDictionary(const ValueMap& d,
                                                              const std::string& directory) {
    const DesignKeys& k = designKeys();
    Design design;
    design.totalParticles = static_cast<int>(number(d, k.maxParticles, 100));
    design.duration = number(d, k.duration, DURATION_INFINITY);
    design.life = std::max(0.f, number(d, k.lifespan, 1));
    design.lifeVar = number(d, k.lifespanVar, 0);
    // The limit applies here only to the default rate; design.totalParticles keeps the raw value
    // until setTotalParticles clamps it. With maxParticles 20000 and a lifespan of 2, the default
    // rate is 16000 / 2 = 8000 per second.
    const int total = std::min(kMaxParticles, std::max(0, design.totalParticles));
    // A zero life would divide by zero. The rate then defaults to 0, and update emits nothing
    // unless the design gives a rate itself.
    const float defaultRate = design.life > 0 ? static_cast<float>(total) / design.life : 0;
    design.emissionRate = std::max(0.f, number(d, k.emissionRate, defaultRate));
    design.angle = number(d, k.angle, 90);
    design.angleVar = number(d, k.angleVar, 0);
    design.speed = number(d, k.speed, 100);
    design.speedVar = number(d, k.speedVar, 0);
    design.gravity = Vec2(number(d, k.gravityX, 0), number(d, k.gravityY, 0));
    design.posVar = Vec2(number(d, k.posVarX, 0), number(d, k.posVarY, 0));
    design.startSize = number(d, k.startSize, 32);
    design.startSizeVar = number(d, k.startSizeVar, 0);
    // A negative end size means the particle keeps its start size; addParticle tests for it.
    design.endSize = number(d, k.endSize, -1);
    design.endSizeVar = number(d, k.endSizeVar, 0);
    design.startSpin = number(d, k.startSpin, 0);
    design.startSpinVar = number(d, k.startSpinVar, 0);
    design.endSpin = number(d, k.endSpin, 0);
    design.endSpinVar = number(d, k.endSpinVar, 0);
    // Alpha ends at 0 by default, so particles fade out unless the design says otherwise.
    static const float kEndDefaults[4] = {1, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        design.startColor[i] = number(d, k.startColor[i], 1);
        design.startColorVar[i] = number(d, k.startColorVar[i], 0);
        design.endColor[i] = number(d, k.endColor[i], kEndDefaults[i]);
        design.endColorVar[i] = number(d, k.endColorVar[i], 0);
    }
    auto additive = d.find("blendAdditive");
    design.blend =
        additive != d.end() && additive->second.asBool() ? BlendMode::Additive : BlendMode::Normal;
    auto type = d.find("positionType");
    // Only the value 1 selects RELATIVE; a missing key or another number means FREE.
    design.positionType = (type != d.end() && type->second.asInt() == 1) ? PositionType::RELATIVE
                                                                         : PositionType::FREE;
    auto textureName = d.find("textureFileName");
    if (textureName != d.end()) design.textureName = textureName->second.asString();
    design.directory = directory;
    return design;
}

bool ParticleSystem::initWithDesign(const Design& design) {
    if (!init()) return false;
    _design = design;
    // Must follow the copy above: it clamps the count inside _design and makes room for the
    // particles.
    setTotalParticles(design.totalParticles);
    const std::string& name = design.textureName;
    if (!name.empty()) {
        // A picture already in the cache under its file's path is taken without asking the disk.
        const std::string file = design.directory + name;
        Texture2D* texture = TextureCache::getInstance()->getTextureForKey(file);
        // The name may belong to a sprite frame instead of a file, so the file is checked for
        // first and a miss falls through to the frame lookup.
        if (!texture && FileUtils::getInstance()->isFileExist(file)) texture = findTexture(file);
        if (texture) {
            setTexture(texture);
        } else if (SpriteFrame* frame = findSpriteFrame(name)) {
            setSpriteFrame(frame);
        }
    }
    // The last resort, also reached when the named picture is not found, so a missing picture
    // doesn't fail the init.
    if (!_region.texture) setTexture(defaultTexture());
    return true;
}

// The cap keeps indices in range: 16000 particles make 64000 vertices, the last numbered 63999.
// Lowering the count cuts live particles from the end of the vector, which are not necessarily the
// oldest, because update reorders them. Reserving up front spares addParticle any reallocation.
void ParticleSystem::setTotalParticles(int count) {
    _design.totalParticles = std::min(kMaxParticles, std::max(0, count));
    if (_particles.size() > static_cast<size_t>(_design.totalParticles))
        _particles.resize(_design.totalParticles);
    _particles.reserve(_design.totalParticles);
}

// Null leaves the current picture in place. The frame is let go, since the region now covers a
// whole texture; setSpriteFrame sets the same three fields, and they must change together.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (!texture) return;
    _frame.reset();
    _texture = texture;
    _region = TextureRegion::ofTexture(texture);
}

void ParticleSystem::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    _frame = frame;
    _texture = frame->getTexture();
    _region = TextureRegion::ofFrame(frame);
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// Live particles are untouched, so isFinished turns true only once update has retired the last
// one.
void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _design.duration;
    _emitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Off the scene the particles are kept but no longer aged; they carry on after the next onEnter.
void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Each random draw advances the shared generator, so adding, removing or moving one changes every
// later particle for a given seed. A negative end size takes no draw for its variance.
void ParticleSystem::addParticle(const AffineTransform& nodeToWorld) {
    Particle p;
    p.timeToLive = std::max(0.f, _design.life + _design.lifeVar * randomMinus1To1());
    const Vec2 local(_design.posVar.x * randomMinus1To1(), _design.posVar.y * randomMinus1To1());
    p.pos = _design.positionType == PositionType::FREE ? nodeToWorld.apply(local) : local;

    const float angle = degreesToRadians(_design.angle + _design.angleVar * randomMinus1To1());
    const float speed = _design.speed + _design.speedVar * randomMinus1To1();
    // The direction is in the same space as pos, so turning a FREE emitter doesn't turn its spray.
    // Angle 90 with speed 100 gives about (0, 100).
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;

    // Stands in for a zero life to keep the divisions below finite; update retires such a particle
    // in the call that made it.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    for (int i = 0; i < 4; ++i) {
        const float start = std::min(
            1.f,
            std::max(0.f, _design.startColor[i] + _design.startColorVar[i] * randomMinus1To1()));
        const float end = std::min(
            1.f, std::max(0.f, _design.endColor[i] + _design.endColorVar[i] * randomMinus1To1()));
        p.color[i] = start;
        // A rate per second: alpha going from 1 to 0 over 2 seconds gives -0.5, so it stands at
        // 0.75 after half a second. Both ends are clamped first.
        p.deltaColor[i] = (end - start) / life;
    }
    p.size = std::max(0.f, _design.startSize + _design.startSizeVar * randomMinus1To1());
    if (_design.endSize < 0) {
        p.deltaSize = 0;
    } else {
        const float end = std::max(0.f, _design.endSize + _design.endSizeVar * randomMinus1To1());
        p.deltaSize = (end - p.size) / life;
    }
    p.rotation = _design.startSpin + _design.startSpinVar * randomMinus1To1();
    const float endSpin = _design.endSpin + _design.endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / life;
    _particles.push_back(p);
}

// Emission comes before ageing, so a new particle is moved and aged by the whole dt in the call
// that creates it.
void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    if (_active && _design.emissionRate > 0) {
        const AffineTransform toWorld = getNodeToWorldTransform();
        const double interval = 1.0 / _design.emissionRate;
        // No time is added while the emitter is full, so waiting at the limit doesn't build up a
        // burst.
        if (_particles.size() < static_cast<size_t>(_design.totalParticles)) _emitCounter += dt;
        // At 50 per second the interval is 0.02, so a dt of 0.05 emits two particles and carries
        // 0.01 over. The tiny tolerance keeps rounding in the sum from delaying a particle by a
        // frame.
        while (_particles.size() < static_cast<size_t>(_design.totalParticles) &&
               _emitCounter >= interval - 1e-9) {
            addParticle(toWorld);
            _emitCounter -= interval;
        }
        _elapsed += dt;
        // A negative duration never ends. The check follows emission, so the final step still
        // emits, even with a duration of 0.
        if (_design.duration >= 0 && _elapsed >= _design.duration) stopSystem();
    }

    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last particle instead of shifting the rest. The index stays
            // where it is so that the moved particle gets its own step; the vector is therefore
            // not in order of age.
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        // Velocity changes before position: speed 100 under gravity -100 with dt 0.1 becomes 90
        // and moves the particle by 9.
        p.velocity += _design.gravity * dt;
        p.pos += p.velocity * dt;
        for (int c = 0; c < 4; ++c)
            p.color[c] = std::min(1.f, std::max(0.f, p.color[c] + p.deltaColor[c] * dt));
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Tested after the loop, so the emitter leaves in the same update that retires its last
    // particle.
    if (_autoRemoveOnFinish && isFinished() && getParent()) {
        // The parent may hold the last reference; keep this emitter alive until the frame ends.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (_particles.empty() || !_region.texture) return;
    // Free particles are stored on screen already; they keep the emitter's scale.
    const float worldScale =
        std::sqrt(std::fabs(nodeToWorld.a * nodeToWorld.d - nodeToWorld.b * nodeToWorld.c));
    Vec2 uv[4];
    // Each particle shows the whole region, so the texture corners are worked out once for all of
    // them.
    _region.cornersOf(Rect(Vec2(), _region.rect.size), uv);
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;

    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(_particles.size() * 4);
    indices.reserve(_particles.size() * 6);
    for (const Particle& p : _particles) {
        if (p.size <= 0) continue;
        // Colour channels stay within 0 to 1, so the products fit a byte: 0.5 under a tint of 200
        // gives 100.
        const Color4B color(static_cast<uint8_t>(std::lround(p.color[0] * tint.r)),
                            static_cast<uint8_t>(std::lround(p.color[1] * tint.g)),
                            static_cast<uint8_t>(std::lround(p.color[2] * tint.b)),
                            static_cast<uint8_t>(std::lround(p.color[3] * opacity * 255)));
        AffineTransform toWorld;
        float half = p.size * 0.5f;
        if (_design.positionType == PositionType::FREE) {
            toWorld = AffineTransform::translation(p.pos.x, p.pos.y)
                          .concat(AffineTransform::rotationClockwise(p.rotation));
            // The scale is the square root of the determinant, so a node stretched 2 by 8 draws
            // free particles 4 times as large, and still square.
            half *= worldScale;
        } else {
            // The emitter's full transform applies last, so its rotation and uneven scaling reach
            // relative particles as well.
            toWorld = nodeToWorld.concat(AffineTransform::translation(p.pos.x, p.pos.y))
                          .concat(AffineTransform::rotationClockwise(p.rotation));
        }
        Vertex quad[4];
        makeQuad(toWorld, Rect(-half, -half, 2 * half, 2 * half), uv, color, quad);
        // Skipped particles add no vertices, so the base comes from the vertex count, not the
        // particle's index. The third quad starts at 8 and uses 8, 9, 10 and 8, 10, 11.
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), quad, quad + 4);
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
    }
    if (!indices.empty()) {
        renderer.drawTriangles(_region.texture, vertices.data(), vertices.size(), indices.data(),
                               indices.size(), _design.blend);
    }
}

// Both arguments are ignored; each emitter below the node still submits its own triangles.
ParticleBatchNode* ParticleBatchNode::create(const std::string&, int) {
    return createAutoreleased<ParticleBatchNode>();
}

}  // namespace tide

#include "tide/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/resources/MissingAssets.h"
#include "tide/resources/Plist.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/scene/ResourceLookup.h"

namespace tide {

namespace {

std::mt19937& generator() {
    static std::mt19937 gen(5489u);
    return gen;
}

float number(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

void ParticleSystem::setRandomSeed(uint32_t seed) {
    generator().seed(seed);
}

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
                const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::max(0.f, 1.f - d);
                uint8_t* p = &pixels[(y * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(255 * a * a));
            }
        }
        auto* texture = new Texture2D();
        texture->initWithRawData(pixels.data(), kSize, kSize);
        disc = texture;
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

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (path.empty()) {
        log("ParticleSystem: cannot find %s", plistFile.c_str());
        MissingAssets::record(MissingAssets::Kind::Particle, plistFile);
        return false;
    }
    ValueMap dictionary = readPlistFile(path);
    if (dictionary.empty()) {
        log("ParticleSystem: %s is empty or unreadable", plistFile.c_str());
        return false;
    }
    return initWithDictionary(dictionary, directoryOf(path));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory) {
    if (!init()) return false;
    setTotalParticles(static_cast<int>(number(d, "maxParticles", 100)));
    _duration = number(d, "duration", DURATION_INFINITY);
    _life = std::max(0.f, number(d, "particleLifespan", 1));
    _lifeVar = number(d, "particleLifespanVariance", 0);
    const float defaultRate = _life > 0 ? static_cast<float>(_totalParticles) / _life : 0;
    _emissionRate = std::max(0.f, number(d, "emissionRate", defaultRate));
    _angle = number(d, "angle", 90);
    _angleVar = number(d, "angleVariance", 0);
    _speed = number(d, "speed", 100);
    _speedVar = number(d, "speedVariance", 0);
    _gravity = Vec2(number(d, "gravityx", 0), number(d, "gravityy", 0));
    _posVar =
        Vec2(number(d, "sourcePositionVariancex", 0), number(d, "sourcePositionVariancey", 0));
    _startSize = number(d, "startParticleSize", 32);
    _startSizeVar = number(d, "startParticleSizeVariance", 0);
    _endSize = number(d, "finishParticleSize", -1);
    _endSizeVar = number(d, "finishParticleSizeVariance", 0);
    _startSpin = number(d, "rotationStart", 0);
    _startSpinVar = number(d, "rotationStartVariance", 0);
    _endSpin = number(d, "rotationEnd", 0);
    _endSpinVar = number(d, "rotationEndVariance", 0);
    static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    static const float kEndDefaults[4] = {1, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        const std::string c = kChannels[i];
        _startColor[i] = number(d, ("startColor" + c).c_str(), 1);
        _startColorVar[i] = number(d, ("startColorVariance" + c).c_str(), 0);
        _endColor[i] = number(d, ("finishColor" + c).c_str(), kEndDefaults[i]);
        _endColorVar[i] = number(d, ("finishColorVariance" + c).c_str(), 0);
    }
    auto additive = d.find("blendAdditive");
    setBlendAdditive(additive != d.end() && additive->second.asBool());
    auto type = d.find("positionType");
    _positionType = (type != d.end() && type->second.asInt() == 1) ? PositionType::RELATIVE
                                                                   : PositionType::FREE;

    auto textureName = d.find("textureFileName");
    const std::string name = textureName == d.end() ? "" : textureName->second.asString();
    if (!name.empty()) {
        const bool fileExists = FileUtils::getInstance()->isFileExist(directory + name);
        if (Texture2D* texture = fileExists ? findTexture(directory + name) : nullptr) {
            setTexture(texture);
        } else if (SpriteFrame* frame = findSpriteFrame(name)) {
            setSpriteFrame(frame);
        }
    }
    if (!_region.texture) setTexture(defaultTexture());
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    _totalParticles = std::min(kMaxParticles, std::max(0, count));
    if (_particles.size() > static_cast<size_t>(_totalParticles))
        _particles.resize(_totalParticles);
    _particles.reserve(_totalParticles);
}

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

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::addParticle(const AffineTransform& nodeToWorld) {
    Particle p;
    p.timeToLive = std::max(0.f, _life + _lifeVar * randomMinus1To1());
    const Vec2 local(_posVar.x * randomMinus1To1(), _posVar.y * randomMinus1To1());
    p.pos = _positionType == PositionType::FREE ? nodeToWorld.apply(local) : local;

    const float angle = degreesToRadians(_angle + _angleVar * randomMinus1To1());
    const float speed = _speed + _speedVar * randomMinus1To1();
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;

    const float life = p.timeToLive > 0 ? p.timeToLive : 1;
    for (int i = 0; i < 4; ++i) {
        const float start =
            std::min(1.f, std::max(0.f, _startColor[i] + _startColorVar[i] * randomMinus1To1()));
        const float end =
            std::min(1.f, std::max(0.f, _endColor[i] + _endColorVar[i] * randomMinus1To1()));
        p.color[i] = start;
        p.deltaColor[i] = (end - start) / life;
    }
    p.size = std::max(0.f, _startSize + _startSizeVar * randomMinus1To1());
    if (_endSize < 0) {
        p.deltaSize = 0;
    } else {
        const float end = std::max(0.f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize = (end - p.size) / life;
    }
    p.rotation = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / life;
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    if (_active && _emissionRate > 0) {
        const AffineTransform toWorld = getNodeToWorldTransform();
        const double interval = 1.0 / _emissionRate;
        if (_particles.size() < static_cast<size_t>(_totalParticles)) _emitCounter += dt;
        while (_particles.size() < static_cast<size_t>(_totalParticles) &&
               _emitCounter >= interval - 1e-9) {
            addParticle(toWorld);
            _emitCounter -= interval;
        }
        _elapsed += dt;
        if (_duration >= 0 && _elapsed >= _duration) stopSystem();
    }

    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            _particles[i] = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += _gravity * dt;
        p.pos += p.velocity * dt;
        for (int c = 0; c < 4; ++c)
            p.color[c] = std::min(1.f, std::max(0.f, p.color[c] + p.deltaColor[c] * dt));
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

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
    _region.cornersOf(Rect(Vec2(), _region.rect.size), uv);
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.f;

    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(_particles.size() * 4);
    indices.reserve(_particles.size() * 6);
    for (const Particle& p : _particles) {
        if (p.size <= 0) continue;
        const Color4B color(static_cast<uint8_t>(std::lround(p.color[0] * tint.r)),
                            static_cast<uint8_t>(std::lround(p.color[1] * tint.g)),
                            static_cast<uint8_t>(std::lround(p.color[2] * tint.b)),
                            static_cast<uint8_t>(std::lround(p.color[3] * opacity * 255)));
        AffineTransform toWorld;
        float half = p.size * 0.5f;
        if (_positionType == PositionType::FREE) {
            toWorld = AffineTransform::translation(p.pos.x, p.pos.y)
                          .concat(AffineTransform::rotationClockwise(p.rotation));
            half *= worldScale;
        } else {
            toWorld = nodeToWorld.concat(AffineTransform::translation(p.pos.x, p.pos.y))
                          .concat(AffineTransform::rotationClockwise(p.rotation));
        }
        Vertex quad[4];
        makeQuad(toWorld, Rect(-half, -half, 2 * half, 2 * half), uv, color, quad);
        const auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), quad, quad + 4);
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
    }
    if (!indices.empty()) {
        renderer.drawTriangles(_region.texture, vertices.data(), vertices.size(), indices.data(),
                               indices.size(), _blend);
    }
}

ParticleBatchNode* ParticleBatchNode::create(const std::string&, int) {
    return createAutoreleased<ParticleBatchNode>();
}

}  // namespace tide

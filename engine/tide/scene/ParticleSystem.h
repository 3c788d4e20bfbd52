#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tide/backend/Renderer.h"
#include "tide/base/Value.h"
#include "tide/scene/Node.h"
#include "tide/scene/TextureRegion.h"

namespace tide {

class SpriteFrame;
class Texture2D;

// One emitter in gravity mode, read from our particle plist (docs/formats.md). It emits while
// active; with a finite duration it stops by itself, and when auto-remove is on it leaves its
// parent once the last particle has died. Random draws come from one generator shared by all
// emitters, so a fixed seed gives the same particles every run.
class ParticleSystem : public Node {
  public:
    enum class PositionType {
        FREE,      // particles stay where they were born when the emitter moves
        RELATIVE,  // particles move with the emitter
        GROUPED = RELATIVE,
    };
    static constexpr float DURATION_INFINITY = -1.0f;
    static constexpr int kMaxParticles = 16000;  // keeps one batch within 16-bit indices

    // The settings of an emitter as its design file gives them (every key has a default).
    struct Design {
        int totalParticles = 100;
        float duration = DURATION_INFINITY;
        float emissionRate = 100;
        float life = 1, lifeVar = 0;
        float angle = 90, angleVar = 0;
        float speed = 100, speedVar = 0;
        Vec2 gravity;
        Vec2 posVar;
        float startSize = 32, startSizeVar = 0;
        float endSize = -1, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        float startColor[4] = {1, 1, 1, 1}, startColorVar[4] = {0, 0, 0, 0};
        float endColor[4] = {1, 1, 1, 0}, endColorVar[4] = {0, 0, 0, 0};
        BlendMode blend = BlendMode::Normal;
        PositionType positionType = PositionType::FREE;
        std::string textureName;  // a picture beside the design file, or a sprite frame's name
        std::string directory;    // the design file's directory, with a trailing '/'

        static Design fromDictionary(const ValueMap& dictionary, const std::string& directory);
    };
    bool initWithDesign(const Design& design);

    // Each design file is read once (while the search paths stay the same): effects are made
    // from their design many times a second.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithDictionary(const ValueMap& dictionary,
                                                const std::string& directory = "");
    // An emitter with the defaults of every key.
    static ParticleSystem* createWithTotalParticles(int count);

    ParticleSystem();
    ~ParticleSystem() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& directory);

    static void setRandomSeed(uint32_t seed);

    // resetSystem restarts emission and kills the live particles; stopSystem stops emitting and
    // lets the live ones finish.
    void resetSystem();
    void stopSystem();
    void start() { resetSystem(); }
    bool isActive() const { return _active; }
    // Not emitting and no particle left.
    bool isFinished() const { return !_active && _particles.empty(); }
    size_t getParticleCount() const { return _particles.size(); }

    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setPositionType(PositionType type) { _design.positionType = type; }
    PositionType getPositionType() const { return _design.positionType; }

    void setDuration(float duration) { _design.duration = duration; }
    float getDuration() const { return _design.duration; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _design.totalParticles; }
    void setEmissionRate(float rate) { _design.emissionRate = rate; }
    float getEmissionRate() const { return _design.emissionRate; }
    void setLife(float life, float variance = 0) {
        _design.life = life, _design.lifeVar = variance;
    }
    void setSpeed(float speed, float variance = 0) {
        _design.speed = speed, _design.speedVar = variance;
    }
    void setAngle(float angle, float variance = 0) {
        _design.angle = angle, _design.angleVar = variance;
    }
    void setGravity(const Vec2& gravity) { _design.gravity = gravity; }
    void setPosVar(const Vec2& variance) { _design.posVar = variance; }
    void setStartSize(float size, float variance = 0) {
        _design.startSize = size, _design.startSizeVar = variance;
    }
    void setEndSize(float size, float variance = 0) {
        _design.endSize = size, _design.endSizeVar = variance;
    }
    void setBlendAdditive(bool additive) {
        _design.blend = additive ? BlendMode::Additive : BlendMode::Normal;
    }
    BlendMode getBlendMode() const { return _design.blend; }
    void setTexture(Texture2D* texture);
    void setSpriteFrame(SpriteFrame* frame);
    const Texture2D* getTexture() const { return _region.texture; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    struct Particle {
        Vec2 pos;  // world space when FREE, the emitter's space when RELATIVE
        Vec2 velocity;
        float color[4];
        float deltaColor[4];
        float size;
        float deltaSize;
        float rotation;
        float deltaRotation;
        float timeToLive;
    };
    const std::vector<Particle>& getParticles() const { return _particles; }

  private:
    void addParticle(const AffineTransform& nodeToWorld);
    static float randomMinus1To1();
    static Texture2D* defaultTexture();

    std::vector<Particle> _particles;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    float _elapsed = 0;
    double _emitCounter = 0;

    Design _design;

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    TextureRegion _region;
};

// Emitters that the game groups under one batch node for speed; here the batch is a plain node.
class ParticleBatchNode : public Node {
  public:
    static ParticleBatchNode* create(const std::string& textureFile = "", int capacity = 500);
    ParticleBatchNode() = default;
};

}  // namespace tide

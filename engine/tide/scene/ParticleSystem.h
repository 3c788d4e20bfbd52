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
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }

    void setDuration(float duration) { _duration = duration; }
    float getDuration() const { return _duration; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _totalParticles; }
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }
    void setLife(float life, float variance = 0) { _life = life, _lifeVar = variance; }
    void setSpeed(float speed, float variance = 0) { _speed = speed, _speedVar = variance; }
    void setAngle(float angle, float variance = 0) { _angle = angle, _angleVar = variance; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    void setPosVar(const Vec2& variance) { _posVar = variance; }
    void setStartSize(float size, float variance = 0) {
        _startSize = size, _startSizeVar = variance;
    }
    void setEndSize(float size, float variance = 0) { _endSize = size, _endSizeVar = variance; }
    void setBlendAdditive(bool additive) {
        _blend = additive ? BlendMode::Additive : BlendMode::Normal;
    }
    BlendMode getBlendMode() const { return _blend; }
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
    PositionType _positionType = PositionType::FREE;
    float _elapsed = 0;
    double _emitCounter = 0;

    int _totalParticles = 100;
    float _duration = DURATION_INFINITY;
    float _emissionRate = 100;
    float _life = 1, _lifeVar = 0;
    float _angle = 90, _angleVar = 0;
    float _speed = 100, _speedVar = 0;
    Vec2 _gravity;
    Vec2 _posVar;
    float _startSize = 32, _startSizeVar = 0;
    float _endSize = -1, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    float _startColor[4] = {1, 1, 1, 1}, _startColorVar[4] = {0, 0, 0, 0};
    float _endColor[4] = {1, 1, 1, 0}, _endColorVar[4] = {0, 0, 0, 0};
    BlendMode _blend = BlendMode::Normal;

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

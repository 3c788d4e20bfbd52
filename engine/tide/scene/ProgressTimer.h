#pragma once

#include <vector>

#include "tide/backend/Renderer.h"
#include "tide/scene/Node.h"

namespace tide {

class Sprite;

// Shows part of a sprite by a percentage (0..100).
//  - RADIAL: a sweep around the midpoint starting at twelve o'clock, clockwise (counter-clockwise
//    when reversed).
//  - BAR: the bar change rate says which axes grow with the percentage (1 grows, 0 stays full);
//    the midpoint is where growth starts: (0, y) grows from the left, (1, y) from the right,
//    (0.5, y) from the middle outwards. Reversing mirrors the midpoint.
// The sprite's own position is ignored; it is drawn in the timer's space. Anchor (0.5, 0.5).
class ProgressTimer : public Node {
  public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer();
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }

    // Clamped to 0..100; the hook ProgressTo drives.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return _percentage; }

    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    void setReverseProgress(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The triangles draw() emits (3 vertices each), for the given transform.
    std::vector<Vertex> buildTriangles(const AffineTransform& nodeToWorld) const;

  private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint = Vec2(0.5f, 0.5f);
    Vec2 _barChangeRate = Vec2(1, 1);
    bool _reverse = false;
};

}  // namespace tide

#pragma once

#include <string>
#include <unordered_map>

#include "tide/base/Ref.h"

namespace tide {

class Animation;

// Animations by name, kept across scenes until removed.
class AnimationCache {
  public:
    static AnimationCache* getInstance();

    // A second animation under the same name replaces the first.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is no such animation (callers test this before building one).
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t getAnimationCount() const { return _animations.size(); }

  private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace tide

/*
 * Keeps one process-wide table of animations by name, built at the first getInstance call. Lookups
 * return a bare pointer, so a caller keeping it past a removal needs its own reference.
 */
#include "tide/resources/AnimationCache.h"

#include "tide/resources/Animation.h"

namespace tide {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache instance;
    return &instance;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    // A stored null would be counted, yet getAnimation would report it like a missing name.
    if (!animation || name.empty()) return;
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    _animations.erase(name);
}

void AnimationCache::removeAllAnimations() {
    _animations.clear();
}

}  // namespace tide

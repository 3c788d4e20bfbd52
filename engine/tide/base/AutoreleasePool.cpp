#include "tide/base/AutoreleasePool.h"

#include <algorithm>

#include "tide/base/Ref.h"

namespace tide {

namespace {
std::vector<AutoreleasePool*>& poolStack() {
    // Never destroyed, like the process pool it holds: the pool stays reachable until exit
    // instead of being reported as a leak once the stack's storage is freed.
    static auto* stack = new std::vector<AutoreleasePool*>();
    return *stack;
}
}  // namespace

AutoreleasePool::AutoreleasePool() {
    poolStack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    auto& stack = poolStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

void AutoreleasePool::addObject(Ref* object) {
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease again; those land in the fresh
    // vector and wait for the next drain.
    std::vector<Ref*> draining;
    draining.swap(_objects);
    for (Ref* obj : draining) obj->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& stack = poolStack();
    if (stack.empty()) {
        // The process pool lives until exit; it is never destroyed so that late releases are safe.
        // The pointer is kept in a variable that is read, so that it survives optimisation and the
        // leak checker still sees the pool once the pool stack is gone at exit.
        static AutoreleasePool* processPool = nullptr;
        if (!processPool) processPool = new AutoreleasePool();
    }
    return *stack.back();
}

}  // namespace tide

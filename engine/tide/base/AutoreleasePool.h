#pragma once

#include <cstddef>
#include <vector>

namespace tide {

class Ref;

// Objects handed over by autorelease() lose that reference when the pool is drained, which the
// Director does at the end of every frame. Pools nest: a pushed pool collects until it is popped.
class AutoreleasePool {
  public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

    // The innermost live pool; a process-wide pool exists from first use.
    static AutoreleasePool& current();

  private:
    std::vector<Ref*> _objects;
};

}  // namespace tide

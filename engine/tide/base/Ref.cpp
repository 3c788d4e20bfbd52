/*
 * Keeps the count inside the object: the release that brings it to zero deletes the object, and
 * autorelease() leaves one release to the current pool.
 */
#include "tide/base/Ref.h"

#include <cassert>

#include "tide/base/AutoreleasePool.h"

namespace tide {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0 && "retain of a released object");
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0 && "release of a released object");
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

}  // namespace tide

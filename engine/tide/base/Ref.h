#pragma once

#include <cstdint>
#include <utility>

namespace tide {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// T::create() hands that reference to the current autorelease pool. Nobody deletes a Ref.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

  protected:
    Ref() = default;
    virtual ~Ref();

  private:
    unsigned _referenceCount = 1;
};

// Holds one reference for as long as it points at the object.
template <typename T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p)
        : _ptr(p) {  // NOLINT(google-explicit-constructor): assignment from raw is idiomatic
        if (_ptr) _ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o._ptr) {}
    RefPtr(RefPtr&& o) noexcept : _ptr(o._ptr) { o._ptr = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) { return *this = o._ptr; }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            reset();
            _ptr = o._ptr;
            o._ptr = nullptr;
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        if (p) p->retain();
        reset();
        _ptr = p;
        return *this;
    }

    void reset() {
        T* old = _ptr;
        _ptr = nullptr;
        if (old) old->release();
    }
    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    bool operator==(const T* p) const { return _ptr == p; }
    bool operator!=(const T* p) const { return _ptr != p; }

  private:
    T* _ptr = nullptr;
};

// Runs initialise(*obj) on a freshly allocated object: on success obj is autoreleased and
// returned, otherwise it is freed and the result is null. Every create() goes through here:
//     return initAutoreleased(new Sprite(), [&](Sprite& s) { return s.initWithFile(name); });
template <typename T, typename Initialise>
T* initAutoreleased(T* obj, Initialise&& initialise) {
    if (initialise(*obj)) {
        obj->autorelease();
        return obj;
    }
    obj->release();
    return nullptr;
}

// Allocates T, runs init(args...) and autoreleases it; null when init fails.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    return initAutoreleased(new T(), [&](T& obj) { return obj.init(std::forward<Args>(args)...); });
}

}  // namespace tide

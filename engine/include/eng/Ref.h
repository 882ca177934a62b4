// Intrusive reference counting. Every node, action and texture is a Ref.
//
// Ownership rules:
// - `create()` functions return an object with one reference that is owned
//   by the autorelease pool; the pool drops it at the end of the current
//   frame (Director::mainLoop) unless someone retained it meanwhile.
// - A parent retains its children; removing a child releases it.
// - Objects that run code on themselves (actions stepping, listeners firing,
//   a menu calling back) retain themselves for the duration, so a callback
//   may remove its own node from the tree safely.
#pragma once

#include <cstddef>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    void release();      // deletes the object when the count reaches 0
    Ref* autorelease();  // hands one reference to the current pool
    int getReferenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int refs_ = 1;
};

// The pool of pending autoreleases; drained by the director once per frame.
class AutoreleasePool {
public:
    static void add(Ref* r);
    static void drain();
    static std::size_t pending();
};

// Keeps a Ref alive within a scope.
class RefGuard {
public:
    explicit RefGuard(Ref* r) : r_(r) {
        if (r_) r_->retain();
    }
    ~RefGuard() {
        if (r_) r_->release();
    }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* r_;
};

}  // namespace eng

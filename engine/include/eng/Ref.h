// Intrusive reference counting for nodes, actions and textures, and the
// types that hold the references.
//
// Who owns what reads from the types:
// - `create()` returns an object whose one reference the autorelease pool
//   holds; the pool drops it at the end of the current frame
//   (Director::mainLoop) unless a RefPtr took a reference meanwhile.
// - A RefPtr<T> holds one reference: a parent its children, a sprite its
//   texture, the texture cache its textures, a node its running actions, a
//   sequence its steps, the director its scenes.
// - Code that runs on an object a callback might drop (an action stepping,
//   a listener firing, a menu calling back) holds a RefPtr to it meanwhile,
//   so a callback may remove its own node from the tree safely.
// Plain pointers own nothing.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace eng {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Hands the creator's reference to the pool of the current frame.
    Ref* autorelease();
    int getReferenceCount() const { return refs_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    template <class T>
    friend class RefPtr;
    friend class AutoreleasePool;
    friend class Maker;
    void retain();
    void release();  // deletes the object when the count reaches 0

    int refs_ = 1;  // the creator's
};

// One reference to a T, taken when it is made or copied and dropped when it
// goes or is set to something else.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    // Takes over the creator's reference of an object made with `new`
    // (not by a create(), whose reference is the pool's).
    static RefPtr adopt(T* p) {
        RefPtr r;
        r.p_ = p;
        return r;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    operator T*() const { return p_; }

private:
    T* p_ = nullptr;
};

// The pool of pending autoreleases; drained by the director once per frame.
class AutoreleasePool {
public:
    static void add(Ref* r);
    static void drain();
    static std::size_t pending();
};

// Behind every create(): make<T>() and make<T>(init). Classes whose
// constructor or init step is not public name it a friend.
class Maker {
public:
    // A new T (null when memory runs out), `init(T&)` run on it, then the
    // autorelease pool; a T whose init fails is destroyed and null returned.
    template <class T, class Init>
    static T* make(Init&& init) {
        T* obj = new (std::nothrow) T();
        if (!obj) return nullptr;
        if (!init(*obj)) {
            obj->release();
            return nullptr;
        }
        obj->autorelease();
        return obj;
    }
    // The init step most classes have: bool init().
    template <class T>
    static bool init(T& obj) {
        return obj.init();
    }
};

// make<T>(): a T through its init(); make<T>(init): through `init(T&)`, for
// init steps that take arguments.
template <class T>
T* make() {
    return Maker::make<T>([](T& obj) { return Maker::init(obj); });
}
template <class T, class Init>
T* make(Init&& init) {
    return Maker::make<T>(std::forward<Init>(init));
}

}  // namespace eng

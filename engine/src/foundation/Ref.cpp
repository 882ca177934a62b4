#include "eng/Ref.h"

#include <cassert>
#include <vector>

namespace eng {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*>* p = new std::vector<Ref*>();  // outlives static destructors
    return *p;
}
}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    assert(refs_ > 0);
    ++refs_;
}

void Ref::release() {
    assert(refs_ > 0);
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* r) {
    if (r) pool().push_back(r);
}

void AutoreleasePool::drain() {
    // Destructors may autorelease more objects; keep going until empty.
    std::vector<Ref*> batch;
    while (!pool().empty()) {
        batch.swap(pool());
        for (Ref* r : batch) r->release();
        batch.clear();
    }
}

std::size_t AutoreleasePool::pending() {
    return pool().size();
}

}  // namespace eng

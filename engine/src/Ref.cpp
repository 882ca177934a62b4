#include "eng/Ref.h"

#include <cassert>
#include <vector>

#include "eng/Types.h"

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

// Queued twice means released twice, so each call needs a reference of its own to give up.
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

Rect Affine::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace eng

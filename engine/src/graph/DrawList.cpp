#include "eng/DrawList.h"

#include "eng/Texture.h"

namespace eng {

namespace {

bool sameAffine(const Affine& x, const Affine& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

float area(const Rect& r) {
    return r.isEmpty() ? 0.f : r.size.width * r.size.height;
}

}  // namespace

bool DrawCall::sameAs(const DrawCall& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Texture:
            return serial == o.serial && opacity == o.opacity && color == o.color &&
                   sameAffine(toWorld, o.toWorld);
        case Kind::Fill:
            return opacity == o.opacity && fill == o.fill && size == o.size &&
                   sameAffine(toWorld, o.toWorld);
        case Kind::PushClip:
            return clip == o.clip;
        case Kind::PopClip:
            return true;
    }
    return false;
}

void DrawList::beginFrame() {
    calls_.clear();
    clips_.clear();
}

void DrawList::drawTexture(TextureData& tex, const Affine& toWorld, Color3 color, uint8_t opacity) {
    DrawCall c;
    c.kind = DrawCall::Kind::Texture;
    c.tex = &tex;
    c.serial = tex.serial();
    c.toWorld = toWorld;
    c.color = color;
    c.opacity = opacity;
    c.size = Size(static_cast<float>(tex.width()), static_cast<float>(tex.height()));
    // What paints nothing changes nothing.
    if (opacity > 0) c.bounds = toWorld.applyRect(Rect(Vec2(), c.size));
    if (!clips_.empty()) c.bounds = c.bounds.intersection(clips_.back());
    calls_.push_back(c);
}

void DrawList::fillRect(const Affine& toWorld, Size size, Color4 color, uint8_t opacity) {
    DrawCall c;
    c.kind = DrawCall::Kind::Fill;
    c.toWorld = toWorld;
    c.size = size;
    c.fill = color;
    c.opacity = opacity;
    if (color.a * opacity / 255 > 0) c.bounds = toWorld.applyRect(Rect(Vec2(), size));
    if (!clips_.empty()) c.bounds = c.bounds.intersection(clips_.back());
    calls_.push_back(c);
}

void DrawList::pushClip(const Rect& world) {
    DrawCall c;
    c.kind = DrawCall::Kind::PushClip;
    c.clip = world;
    // A clip that moves changes what shows of everything inside it, old
    // place and new.
    c.bounds = clips_.empty() ? world : world.intersection(clips_.back());
    clips_.push_back(c.bounds);
    calls_.push_back(c);
}

void DrawList::popClip() {
    DrawCall c;
    c.kind = DrawCall::Kind::PopClip;
    if (!clips_.empty()) clips_.pop_back();
    calls_.push_back(c);
}

void DrawList::replay(Renderer& r) const {
    for (const DrawCall& c : calls_) {
        switch (c.kind) {
            case DrawCall::Kind::Texture:
                r.drawTexture(*c.tex, c.toWorld, c.color, c.opacity);
                break;
            case DrawCall::Kind::Fill:
                r.fillRect(c.toWorld, c.size, c.fill, c.opacity);
                break;
            case DrawCall::Kind::PushClip:
                r.pushClip(c.clip);
                break;
            case DrawCall::Kind::PopClip:
                r.popClip();
                break;
        }
    }
}

bool DrawList::sameAs(const DrawList& o) const {
    if (calls_.size() != o.calls_.size()) return false;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!calls_[i].sameAs(o.calls_[i])) return false;
    return true;
}

void DrawList::damageSince(const DrawList& before, std::vector<Rect>& out) const {
    out.clear();
    const std::vector<DrawCall>& a = before.calls_;
    const std::vector<DrawCall>& b = calls_;
    // What is the same at both ends is the same picture; a node added or
    // removed shifts the calls after it, which the common tail absorbs.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head].sameAs(b[head])) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail].sameAs(b[b.size() - 1 - tail]))
        ++tail;
    const std::size_t na = a.size() - head - tail, nb = b.size() - head - tail;
    auto sameRun = [&](std::size_t ia, std::size_t ib, std::size_t n) {
        for (std::size_t k = 0; k < n; ++k)
            if (!a[ia + k].sameAs(b[ib + k])) return false;
        return true;
    };
    if (na == nb && na > 1) {
        // One call brought forward or sent back (a z-order change, a
        // dragged piece on top), the rest in their order: only where that
        // one lies can the picture differ.
        const std::size_t n = na;
        if (sameRun(head + 1, head, n - 1)) {
            addDamage(out, a[head].bounds, kMaxDamage);
            addDamage(out, b[head + n - 1].bounds, kMaxDamage);
            return;
        }
        if (sameRun(head, head + 1, n - 1)) {
            addDamage(out, a[head + n - 1].bounds, kMaxDamage);
            addDamage(out, b[head].bounds, kMaxDamage);
            return;
        }
    }
    if (na == nb) {
        for (std::size_t i = head; i < head + na; ++i) {
            if (a[i].sameAs(b[i])) continue;
            addDamage(out, a[i].bounds, kMaxDamage);
            addDamage(out, b[i].bounds, kMaxDamage);
        }
        return;
    }
    for (std::size_t i = head; i < head + na; ++i) addDamage(out, a[i].bounds, kMaxDamage);
    for (std::size_t i = head; i < head + nb; ++i) addDamage(out, b[i].bounds, kMaxDamage);
}

void addDamage(std::vector<Rect>& rects, const Rect& r, std::size_t max) {
    if (r.isEmpty()) return;
    Rect cur = r;
    for (std::size_t i = 0; i < rects.size();) {
        if (rects[i].intersectsRect(cur)) {
            // Joined: what it grew into may touch one seen before.
            cur = cur.unionWith(rects[i]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    if (rects.size() < max || rects.empty()) {
        rects.push_back(cur);
        return;
    }
    std::size_t best = 0;
    float bestGrowth = 0.f;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const float growth = area(rects[i].unionWith(cur)) - area(rects[i]);
        if (i == 0 || growth < bestGrowth) {
            best = i;
            bestGrowth = growth;
        }
    }
    const Rect joined = rects[best].unionWith(cur);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(best));
    addDamage(rects, joined, max);
}

}  // namespace eng

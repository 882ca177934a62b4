#include "eng/Input.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "eng/Node.h"
#include "eng/Scene.h"
#include "graph/GraphServices.h"

namespace eng {

namespace {

struct Listener {
    ListenerId id = 0;
    Node* owner = nullptr;  // not held: the owner's cleanup removes us
    bool isTouch = true;
    TouchHandlers touch;
    std::function<void(KeyCode)> key;
    std::function<bool(Vec2, Vec2)> wheel;
    bool dead = false;
    std::vector<Node*> clips;  // ancestors that clip their children, refreshed with the order
};

struct Active {
    Touch touch;
    std::vector<Listener*> claimers;
    // Listeners of the claimers' ancestors that may take the touch over,
    // nearest first.
    std::vector<Listener*> watchers;
};

}  // namespace

struct EventDispatcher::Impl {
    std::vector<std::unique_ptr<Listener>> all;  // registration order
    ListenerId nextId = 1;
    std::size_t live = 0;
    int depth = 0;
    bool needsPurge = false;
    std::uint64_t orderEpoch = 0;
    std::vector<Listener*> ordered;  // top-most first
    std::vector<Active> active;
    std::vector<Listener*> scratch;
    std::vector<Node*> clipStack;

    // Drawing order of the running scene, as the renderer visits it.
    void assign(Node* n, int& counter) {
        if (!n->isVisible()) return;
        const auto& children = n->getChildren();
        const bool clips = n->clipsChildren();
        std::size_t i = 0;
        if (clips) clipStack.push_back(n);
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            assign(children[i], counter);
        if (clips) clipStack.pop_back();
        Node::Internal* in = detail::NodeAccess::find(*n);
        if (in && in->listeners > 0) in->drawOrder = counter;
        ++counter;
        if (clips) clipStack.push_back(n);
        for (; i < children.size(); ++i) assign(children[i], counter);
        if (clips) clipStack.pop_back();
        if (in && in->listeners > 0) {
            for (auto& l : all)
                if (!l->dead && l->owner == n) l->clips = clipStack;
        }
    }

    void computeOrder() {
        if (orderEpoch == detail::graphEpoch) return;
        for (auto& l : all)
            if (!l->dead) detail::NodeAccess::of(*l->owner).drawOrder = -1;
        int counter = 0;
        auto& running = detail::graphServices().runningScene;
        if (Scene* s = running ? running() : nullptr) assign(s, counter);
        ordered.clear();
        for (auto& l : all)
            if (!l->dead && drawOrderOf(l.get()) >= 0) ordered.push_back(l.get());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](Listener* a, Listener* b) { return drawOrderOf(a) > drawOrderOf(b); });
        orderEpoch = detail::graphEpoch;
    }

    static int drawOrderOf(const Listener* l) {
        return detail::NodeAccess::find(*l->owner)->drawOrder;
    }

    static bool eligible(const Listener* l) {
        return !l->dead && l->owner->isRunning() && l->owner->isVisibleInTree();
    }

    static bool insideClips(const Listener* l, Vec2 world) {
        for (Node* c : l->clips) {
            Vec2 p = c->convertToNodeSpace(world);
            if (!Rect(Vec2(), c->getContentSize()).containsPoint(p)) return false;
        }
        return true;
    }

    void kill(Listener* l) {
        if (l->dead) return;
        l->dead = true;
        --live;
        if (Node::Internal* in = detail::NodeAccess::find(*l->owner)) --in->listeners;
        needsPurge = true;
        detail::graphChanged();
    }

    void purge() {
        if (depth > 0 || !needsPurge) return;
        needsPurge = false;
        auto dead = [](Listener* l) { return l->dead; };
        for (Active& a : active) {
            std::erase_if(a.claimers, dead);
            std::erase_if(a.watchers, dead);
        }
        std::erase_if(ordered, [](Listener* l) { return l->dead; });
        std::erase_if(all, [](const std::unique_ptr<Listener>& l) { return l->dead; });
    }

    Active* find(int id) {
        for (Active& a : active)
            if (a.touch.id == id) return &a;
        return nullptr;
    }

    // The touch listeners with a take-over rule on the ancestors of the
    // claimers' nodes, nearest first.
    std::vector<Listener*> watchersOf(const std::vector<Listener*>& claimers) const {
        std::vector<Listener*> found;
        for (const Listener* c : claimers) {
            for (Node* p = c->owner->getParent(); p; p = p->getParent()) {
                const Node::Internal* in = detail::NodeAccess::find(*p);
                if (!in || in->listeners == 0) continue;
                for (const auto& l : all) {
                    if (l->dead || l->owner != p || !l->isTouch || !l->touch.takeOver) continue;
                    if (std::count(claimers.begin(), claimers.end(), l.get()) ||
                        std::count(found.begin(), found.end(), l.get()))
                        continue;
                    found.push_back(l.get());
                }
            }
        }
        return found;
    }

    // Cancels each of `listeners` that still runs.
    void cancel(const std::vector<Listener*>& listeners, Touch& t) {
        for (Listener* l : listeners) {
            if (l->dead || !l->owner->isRunning() || !l->touch.cancelled) continue;
            RefPtr<Node> keep(l->owner);
            l->touch.cancelled(t);
        }
    }

    // Asks the watchers of touch `id`, nearest first, whether one takes it.
    void offerTakeOver(int id, Touch& t);
    // Offers an event to the listeners that may have it, top-most first,
    // until `visit` says it was taken.
    void inOrder(const std::function<bool(Listener*)>& visit);

    ListenerId add(Node* owner, std::unique_ptr<Listener> l);
    // Delivers the end of a touch (ended or cancelled) to its claimers, and
    // lets its watchers know it is gone.
    void finish(int id, Vec2 world, bool cancelled);
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

// Registers a listener on its owner and gives it its id.
ListenerId EventDispatcher::Impl::add(Node* owner, std::unique_ptr<Listener> l) {
    l->id = nextId++;
    l->owner = owner;
    ++detail::NodeAccess::of(*owner).listeners;
    ++live;
    ListenerId id = l->id;
    all.push_back(std::move(l));
    detail::graphChanged();
    return id;
}

ListenerId EventDispatcher::addTouchListener(Node* owner, TouchHandlers handlers) {
    if (!owner) return 0;
    auto l = std::make_unique<Listener>();
    l->isTouch = true;
    l->touch = std::move(handlers);
    return impl_->add(owner, std::move(l));
}

ListenerId EventDispatcher::addKeyListener(Node* owner, std::function<void(KeyCode)> released) {
    if (!owner) return 0;
    auto l = std::make_unique<Listener>();
    l->isTouch = false;
    l->key = std::move(released);
    return impl_->add(owner, std::move(l));
}

ListenerId EventDispatcher::addWheelListener(Node* owner, std::function<bool(Vec2, Vec2)> turned) {
    if (!owner) return 0;
    auto l = std::make_unique<Listener>();
    l->isTouch = false;
    l->wheel = std::move(turned);
    return impl_->add(owner, std::move(l));
}

void EventDispatcher::removeListener(ListenerId id) {
    for (auto& l : impl_->all)
        if (l->id == id) impl_->kill(l.get());
    impl_->purge();
}

void EventDispatcher::removeListenersFor(Node* owner) {
    for (auto& l : impl_->all)
        if (l->owner == owner) impl_->kill(l.get());
    impl_->purge();
}

void EventDispatcher::removeAll() {
    impl_->active.clear();
    for (auto& l : impl_->all) impl_->kill(l.get());
    impl_->purge();
}

bool EventDispatcher::hasListener(ListenerId id) const {
    for (auto& l : impl_->all)
        if (l->id == id) return !l->dead;
    return false;
}

std::size_t EventDispatcher::listenerCount() const {
    return impl_->live;
}

void EventDispatcher::touchBegan(int id, Vec2 world) {
    if (impl_->find(id)) touchCancelled(id, world);
    Impl& d = *impl_;
    d.computeOrder();
    // Handlers may add or remove listeners: walk a copy. Nested dispatch
    // (a handler injecting a touch) gets a copy of its own.
    std::vector<Listener*> nested;
    std::vector<Listener*>& list = d.depth == 0 ? d.scratch : nested;
    list.assign(d.ordered.begin(), d.ordered.end());
    Touch t;
    t.id = id;
    t.location = t.startLocation = t.previousLocation = world;
    Active claimed;
    ++d.depth;
    for (Listener* l : list) {
        if (!l->isTouch || !Impl::eligible(l) || !l->touch.began) continue;
        if (!Impl::insideClips(l, world)) continue;
        RefPtr<Node> keep(l->owner);
        if (!l->touch.began(t)) continue;
        claimed.claimers.push_back(l);
        if (l->touch.swallow) break;
    }
    if (!claimed.claimers.empty()) {
        claimed.watchers = d.watchersOf(claimed.claimers);
        for (Listener* w : claimed.watchers) {
            if (!Impl::eligible(w) || !w->touch.began) continue;
            RefPtr<Node> keep(w->owner);
            w->touch.began(t);  // its answer does not matter: the touch is not its own yet
        }
    }
    --d.depth;
    if (!claimed.claimers.empty()) {
        claimed.touch = t;
        d.active.push_back(std::move(claimed));
    }
    d.purge();
}

void EventDispatcher::touchMoved(int id, Vec2 world) {
    Impl& d = *impl_;
    Active* a = d.find(id);
    if (!a) return;
    a->touch.previousLocation = a->touch.location;
    a->touch.location = world;
    Touch t = a->touch;
    ++d.depth;
    if (!a->watchers.empty()) d.offerTakeOver(id, t);
    a = d.find(id);  // the handlers may have changed the list
    std::vector<Listener*> claimers;
    if (a) claimers = a->claimers;
    for (Listener* l : claimers) {
        if (!Impl::eligible(l) || !l->touch.moved) continue;
        RefPtr<Node> keep(l->owner);
        l->touch.moved(t);
    }
    --d.depth;
    d.purge();
}

void EventDispatcher::Impl::offerTakeOver(int id, Touch& t) {
    Active* a = find(id);
    for (std::size_t k = 0; a && k < a->watchers.size(); ++k) {
        Listener* w = a->watchers[k];
        if (!eligible(w)) continue;
        bool take = false;
        {
            RefPtr<Node> keep(w->owner);
            take = w->touch.takeOver(t);
        }
        a = find(id);
        if (!take || !a || k >= a->watchers.size() || a->watchers[k] != w) continue;
        // From this move on the touch is the watcher's: the claimers and the
        // nearer watchers, which let it pass, are done with it.
        std::vector<Listener*> done = a->claimers;
        done.insert(done.end(), a->watchers.begin(), a->watchers.begin() + k);
        a->claimers = {w};
        a->watchers.erase(a->watchers.begin(), a->watchers.begin() + k + 1);
        cancel(done, t);
        return;
    }
}

void EventDispatcher::Impl::finish(int id, Vec2 world, bool cancelled) {
    auto it = std::find_if(active.begin(), active.end(),
                           [id](const Active& a) { return a.touch.id == id; });
    if (it == active.end()) return;
    Active a = std::move(*it);
    active.erase(it);
    a.touch.previousLocation = a.touch.location;
    a.touch.location = world;
    ++depth;
    for (Listener* l : a.claimers) {
        if (l->dead || !l->owner->isRunning()) continue;
        // A claimer hidden meanwhile gets a cancel: it must still learn
        // that its touch is over.
        bool cancel = cancelled || !l->owner->isVisibleInTree();
        auto& fn = cancel ? l->touch.cancelled : l->touch.ended;
        if (!fn) continue;
        RefPtr<Node> keep(l->owner);
        fn(a.touch);
    }
    cancel(a.watchers, a.touch);
    --depth;
    purge();
}

void EventDispatcher::touchEnded(int id, Vec2 world) {
    impl_->finish(id, world, false);
}

void EventDispatcher::touchCancelled(int id, Vec2 world) {
    impl_->finish(id, world, true);
}

void EventDispatcher::touch(TouchPhase phase, int id, Vec2 world) {
    switch (phase) {
        case TouchPhase::Began:
            return touchBegan(id, world);
        case TouchPhase::Moved:
            return touchMoved(id, world);
        case TouchPhase::Ended:
            return touchEnded(id, world);
        case TouchPhase::Cancelled:
            return touchCancelled(id, world);
    }
}

void EventDispatcher::cancelAllTouches() {
    while (!impl_->active.empty()) {
        const Touch& t = impl_->active.front().touch;
        impl_->finish(t.id, t.location, true);
    }
}

void EventDispatcher::Impl::inOrder(const std::function<bool(Listener*)>& visit) {
    computeOrder();
    // Handlers may add or remove listeners: walk a copy, a nested dispatch
    // a copy of its own.
    std::vector<Listener*> nested;
    std::vector<Listener*>& list = depth == 0 ? scratch : nested;
    list.assign(ordered.begin(), ordered.end());
    ++depth;
    for (Listener* l : list) {
        if (!eligible(l)) continue;
        RefPtr<Node> keep(l->owner);
        if (visit(l)) break;
    }
    --depth;
    purge();
}

void EventDispatcher::keyReleased(KeyCode key) {
    impl_->inOrder([key](Listener* l) {
        if (!l->isTouch && l->key) l->key(key);
        return false;
    });
}

void EventDispatcher::wheelTurned(Vec2 world, Vec2 notches) {
    impl_->inOrder([&](Listener* l) {
        return l->wheel && Impl::insideClips(l, world) && l->wheel(world, notches);
    });
}

}  // namespace eng

/*
 * Routes touch events to the registered handlers. Targeted handlers are asked first and may claim
 * a touch when it begins; the claim decides who gets that touch's later events, and layers receive
 * the touches no claim swallowed. The order is worked out from the visible scene for each use.
 * Callbacks may add or remove handlers, because removal only marks an entry until no dispatch is
 * running.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Draw order of every visible node under `root`: a node drawn later sits on top.
void collectDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Skips the whole subtree, so handlers on hidden nodes get no place in the order.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children with a negative z are drawn beneath their parent. The loop stops at the first other
    // child, so it relies on the children being sorted by z. Leaf children at z -1, 0 and 2 get 0,
    // 2 and 3, and the node itself gets 1.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], order);
    // C++17 evaluates the right side first, so the index is the map's size before this node goes
    // in.
    order[node] = order.size();
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order);
}

}  // namespace

TouchTargetHandler::~TouchTargetHandler() = default;
void TouchTargetHandler::onTouchMoved(Touch*, Event*) {}
void TouchTargetHandler::onTouchEnded(Touch*, Event*) {}
void TouchTargetHandler::onTouchCancelled(Touch*, Event*) {}

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedHandler(TouchTargetHandler* handler, Node* node, int priority,
                                         bool swallows) {
    // Registering again makes a new entry; a touch claimed through the old one is not passed on to
    // it.
    removeHandler(handler);
    auto h = std::make_shared<Handler>();
    h->target = handler;
    h->node = node;
    h->priority = priority;
    h->swallows = swallows;
    h->serial = nextSerial_++;
    handlers_.push_back(std::move(h));
}

void TouchDispatcher::addStandardHandler(Layer* layer, int priority) {
    removeHandler(layer);
    auto h = std::make_shared<Handler>();
    h->layer = layer;
    // The layer is its own node for the draw order. `target` stays null, which is what marks a
    // standard handler.
    h->node = layer;
    h->priority = priority;
    h->serial = nextSerial_++;
    handlers_.push_back(std::move(h));
}

void TouchDispatcher::removeHandler(const void* handlerOrLayer) {
    for (auto& h : handlers_) {
        // Matched by address, so callers must pass the pointer as it was registered: an object
        // with several bases can have a different address for each.
        const void* key = h->target ? static_cast<const void*>(h->target) : h->layer;
        if (key == handlerOrLayer) h->removed = true;
    }
    compact();
}

size_t TouchDispatcher::getHandlerCount() const {
    size_t count = 0;
    for (const auto& h : handlers_)
        if (!h->removed) ++count;
    return count;
}

void TouchDispatcher::addTouchRouter(const Node* node) {
    if (node) routers_.insert(node);
}

void TouchDispatcher::removeTouchRouter(const Node* node) { routers_.erase(node); }

// Finds the nearest router strictly above `node`. The walk starts at the parent, so a router's own
// handler does not count as routed by itself.
const Node* TouchDispatcher::routerAbove(const Node* node) const {
    if (routers_.empty()) return nullptr;
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (routers_.count(n)) return n;
    return nullptr;
}

// Lists, in dispatch order, the handlers that `dispatch` leaves to `router`. Those below a nested
// router belong to the nested one.
std::vector<TouchTargetHandler*> TouchDispatcher::routedHandlers(const Node* router) const {
    std::vector<TouchTargetHandler*> result;
    for (const auto& h : ordered(true))
        if (!h->removed && routerAbove(h->node) == router) result.push_back(h->target);
    return result;
}

std::vector<std::shared_ptr<TouchDispatcher::Handler>> TouchDispatcher::ordered(
    bool targeted) const {
    std::unordered_map<const Node*, size_t> order;
    // Without a scene the order is empty, so no handler is returned.
    if (scene_) collectDrawOrder(scene_, order);
    struct Ranked {
        std::shared_ptr<Handler> handler;
        size_t drawOrder;
    };
    std::vector<Ranked> ranked;
    for (const auto& h : handlers_) {
        if (h->removed || (h->target != nullptr) != targeted) continue;
        auto it = order.find(h->node);
        if (it == order.end()) continue;
        ranked.push_back({h, it->second});
    }
    // Lower priority values come first, then the topmost node: priority -1 drawn at 2 precedes
    // priority 0 drawn at 9, which precedes priority 0 drawn at 4. Handlers on the same node with
    // equal priority keep their order of registration.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.handler->priority != b.handler->priority)
            return a.handler->priority < b.handler->priority;
        return a.drawOrder > b.drawOrder;
    });
    std::vector<std::shared_ptr<Handler>> result;
    for (auto& r : ranked) result.push_back(std::move(r.handler));
    return result;
}

void TouchDispatcher::touchesBegan(const TouchSet& t) { dispatch(t, Event::Phase::Began); }
void TouchDispatcher::touchesMoved(const TouchSet& t) { dispatch(t, Event::Phase::Moved); }
void TouchDispatcher::touchesEnded(const TouchSet& t) { dispatch(t, Event::Phase::Ended); }
void TouchDispatcher::touchesCancelled(const TouchSet& t) { dispatch(t, Event::Phase::Cancelled); }

void TouchDispatcher::dispatch(const TouchSet& touches, Event::Phase phase) {
    if (touches.empty()) return;
    // A count rather than a flag, since a callback may start another dispatch; entries are erased
    // only when the outermost one ends.
    ++dispatching_;
    Event event;
    event.phase = phase;
    TouchSet remaining;
    // Keep every touch alive through the dispatch, whatever the handlers do.
    std::vector<RefPtr<Touch>> alive(touches.begin(), touches.end());

    if (!enabled_) {
        --dispatching_;
        return;
    }

    if (phase == Event::Phase::Began) {
        auto targeted = ordered(true);
        for (Touch* touch : touches) {
            bool swallowed = false;
            for (const auto& h : targeted) {
                // The list was made before any callback ran, so an entry may have been removed
                // since. Handlers below a router are left for it to call.
                if (h->removed || routerAbove(h->node)) continue;
                if (!h->target->onTouchBegan(touch, &event)) continue;
                claims_[touch] = h;
                // A claim without swallowing lets the touch go on to further handlers and to the
                // layers.
                if (h->swallows) {
                    swallowed = true;
                    break;
                }
            }
            if (!swallowed) remaining.push_back(touch);
        }
    } else {
        for (Touch* touch : touches) {
            auto it = claims_.find(touch);
            bool swallowed = false;
            if (it != claims_.end()) {
                // Holds the entry through the callback, as the claim that also owned it may be
                // erased just below.
                std::shared_ptr<Handler> h = it->second;
                // Applies even if the handler has since been removed: the layers were not given
                // this touch when it began, so they do not get its later events either.
                swallowed = h->swallows;
                if (phase != Event::Phase::Moved) claims_.erase(touch);
                if (!h->removed) {
                    if (phase == Event::Phase::Moved) h->target->onTouchMoved(touch, &event);
                    else if (phase == Event::Phase::Ended) h->target->onTouchEnded(touch, &event);
                    else h->target->onTouchCancelled(touch, &event);
                }
            }
            if (!swallowed) remaining.push_back(touch);
        }
    }

    if (!remaining.empty()) {
        // Ordered only now, so changes made by the targeted callbacks count. Every layer gets the
        // same remaining touches; none can swallow them.
        for (const auto& h : ordered(false)) {
            if (h->removed) continue;
            // Keeps the layer alive if its own callback lets go of it.
            RefPtr<Layer> layer = h->layer;
            switch (phase) {
                case Event::Phase::Began: layer->ccTouchesBegan(remaining, &event); break;
                case Event::Phase::Moved: layer->ccTouchesMoved(remaining, &event); break;
                case Event::Phase::Ended: layer->ccTouchesEnded(remaining, &event); break;
                case Event::Phase::Cancelled: layer->ccTouchesCancelled(remaining, &event); break;
            }
        }
    }
    --dispatching_;
    compact();
}

void TouchDispatcher::compact() {
    // Erasing during a dispatch would disturb loops over `handlers_` further up the stack, so
    // marked entries wait.
    if (dispatching_ > 0) return;
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::shared_ptr<Handler>& h) { return h->removed; }),
                    handlers_.end());
}

}  // namespace engine

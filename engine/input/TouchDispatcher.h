#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

namespace engine {

class Layer;
class Node;

/// A handler that is asked about each touch on its own and may claim it (menus, scroll and table
/// views, edit boxes). The one that claims a touch receives its moves and its end.
class TouchTargetHandler {
public:
    virtual ~TouchTargetHandler();
    /// Return true to claim the touch.
    virtual bool onTouchBegan(Touch* touch, Event* event) = 0;
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
};

/// Routes touches: targeted handlers first, by ascending priority and, at equal priority, the one
/// drawn on top first; a claimed touch that its handler swallows goes no further. The touches
/// left over then reach the multi-touch layers as one set, top layer first. Only handlers whose
/// node is in the running scene take part. Handlers may be added or removed while dispatching.
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();

    /// Registers `handler` for `node` (not retained; remove it before the node goes).
    void addTargetedHandler(TouchTargetHandler* handler, Node* node, int priority, bool swallows);
    /// Registers a multi-touch layer (not retained).
    void addStandardHandler(Layer* layer, int priority);
    /// Removes a handler of either kind; touches it had claimed are forgotten.
    void removeHandler(const void* handlerOrLayer);

    /// Makes `node` a touch router: the targeted handlers of the nodes below it are no longer
    /// asked by the dispatcher, and `node`'s own handler passes touches on to them instead (a
    /// scroll view, which must see a drag before the buttons on its content, and must keep touches
    /// away from the content it clips). Not retained; remove it before the node goes.
    void addTouchRouter(const Node* node);
    void removeTouchRouter(const Node* node);
    /// The targeted handlers that `router` routes (below it, with no nearer router between), in
    /// the order the dispatcher would ask them. Only handlers taking part now are listed.
    std::vector<TouchTargetHandler*> routedHandlers(const Node* router) const;

    /// Handlers registered now, of either kind (for tools and tests that inspect input).
    size_t getHandlerCount() const;

    /// Switches dispatching off (during scene transitions) and on.
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchEvents() const { return enabled_; }

    /// Dispatches one event of touches (design points already set on each touch).
    void touchesBegan(const TouchSet& touches);
    void touchesMoved(const TouchSet& touches);
    void touchesEnded(const TouchSet& touches);
    void touchesCancelled(const TouchSet& touches);

    /// The scene whose nodes take part (set by the director).
    void setRunningScene(Node* scene) { scene_ = scene; }

private:
    struct Handler {
        TouchTargetHandler* target = nullptr;  // null for a standard handler
        Layer* layer = nullptr;
        Node* node = nullptr;
        int priority = 0;
        bool swallows = false;
        bool removed = false;
        unsigned serial = 0;
    };
    std::vector<std::shared_ptr<Handler>> handlers_;
    std::unordered_map<const Touch*, std::shared_ptr<Handler>> claims_;
    std::unordered_set<const Node*> routers_;
    Node* scene_ = nullptr;
    bool enabled_ = true;
    unsigned nextSerial_ = 0;
    int dispatching_ = 0;

    std::vector<std::shared_ptr<Handler>> ordered(bool targeted) const;
    /// The nearest router above `node` (not `node` itself), or null.
    const Node* routerAbove(const Node* node) const;
    void dispatch(const TouchSet& touches, Event::Phase phase);
    void compact();
};

}  // namespace engine

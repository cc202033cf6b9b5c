/*
 * Connects a node to touch and back-key delivery, and adds a variant that fills its area with a
 * colour. The enabled switches store what the caller wants, while the registered flags record what
 * the dispatchers were told. The two are brought together in onEnter(), in onExit() and when a
 * switch changes on a running layer. LayerColor builds on the same init() and draws one untextured
 * quad.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Covers a layer destroyed while still registered; after onExit() both calls do nothing.
Layer::~Layer() {
    unregisterTouch();
    unregisterKeypad();
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    // Off stage the switch is just remembered; onEnter() acts on it later.
    if (!isRunning()) return;
    if (on) registerTouch();
    else unregisterTouch();
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // The dispatcher receives the priority at registration, so a new one needs the handler removed
    // and added again.
    if (touchRegistered_) {
        unregisterTouch();
        registerTouch();
    }
}

void Layer::setKeypadEnabled(bool on) {
    if (keypadEnabled_ == on) return;
    keypadEnabled_ = on;
    if (!isRunning()) return;
    if (on) registerKeypad();
    else unregisterKeypad();
}

void Layer::registerTouch() {
    // existingInstance() may give null; the flag then stays false and there is nothing to undo
    // later.
    if (Director* d = Director::existingInstance()) {
        d->getTouchDispatcher()->addStandardHandler(this, touchPriority_);
        touchRegistered_ = true;
    }
}

void Layer::unregisterTouch() {
    if (!touchRegistered_) return;
    // Cleared before the Director is looked up, so the flag is right even when no Director is
    // left.
    touchRegistered_ = false;
    if (Director* d = Director::existingInstance()) d->getTouchDispatcher()->removeHandler(this);
}

void Layer::registerKeypad() {
    if (Director* d = Director::existingInstance()) {
        d->getKeypadDispatcher()->addDelegate(this);
        keypadRegistered_ = true;
    }
}

void Layer::unregisterKeypad() {
    if (!keypadRegistered_) return;
    keypadRegistered_ = false;
    if (Director* d = Director::existingInstance()) d->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerTouch();
    if (keypadEnabled_) registerKeypad();
}

void Layer::onExit() {
    // Leaves the dispatchers before the node itself exits, the reverse of onEnter().
    unregisterTouch();
    unregisterKeypad();
    Node::onExit();
}

// The handlers do nothing by default, so a subclass overrides just those it needs.
void Layer::keyBackClicked() {}
void Layer::ccTouchesBegan(const TouchSet&, Event*) {}
void Layer::ccTouchesMoved(const TouchSet&, Event*) {}
void Layer::ccTouchesEnded(const TouchSet&, Event*) {}
void Layer::ccTouchesCancelled(const TouchSet&, Event*) {}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor;
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // Must follow Layer::init(), which sets the window's size.
    setContentSize(Size(width, height));
    setCascadeOpacityEnabled(false);
    return true;
}

void LayerColor::draw(Renderer* renderer, const DrawState& state) {
    if (!renderer || state.opacity == 0) return;
    const Size& s = getContentSize();
    Color4B c(state.color, state.opacity);
    Vertex quad[4] = {
        {state.transform.apply(Vec2(0, 0)), Vec2(0, 1), c},
        {state.transform.apply(Vec2(s.width, 0)), Vec2(1, 1), c},
        {state.transform.apply(Vec2(0, s.height)), Vec2(0, 0), c},
        {state.transform.apply(Vec2(s.width, s.height)), Vec2(1, 0), c},
    };
    // Without a texture, the vertex colour alone fills the quad.
    renderer->drawQuad(nullptr, quad, BlendMode::Alpha);
}

}  // namespace engine

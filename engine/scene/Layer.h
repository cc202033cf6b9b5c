#pragma once

#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

/// A full-window node that can receive touches (as a multi-touch set) and the back key.
/// It registers for them while it is on stage and the switch is on.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    /// Switches touch delivery on or off; a layer with touch off receives nothing.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// Lower priorities receive touches first (default 0).
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }

    /// Switches back-key delivery on or off.
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    /// The back key reached this layer (the top one of those enabled).
    virtual void keyBackClicked();

    /// Touches that no targeted handler swallowed. Each receives the event's touches.
    virtual void ccTouchesBegan(const TouchSet& touches, Event* event);
    virtual void ccTouchesMoved(const TouchSet& touches, Event* event);
    virtual void ccTouchesEnded(const TouchSet& touches, Event* event);
    virtual void ccTouchesCancelled(const TouchSet& touches, Event* event);

    void onEnter() override;
    void onExit() override;
    ~Layer() override;

protected:
    Layer() = default;

private:
    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool keypadEnabled_ = false;
    bool touchRegistered_ = false;
    bool keypadRegistered_ = false;

    void registerTouch();
    void unregisterTouch();
    void registerKeypad();
    void unregisterKeypad();
};

/// A layer filled with one colour; its colour's alpha is the node's opacity. Its opacity does not
/// pass to its children.
class LayerColor : public Layer {
public:
    /// A layer of the window's size.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);

    void draw(Renderer* renderer, const DrawState& state) override;

protected:
    LayerColor() = default;
};

}  // namespace engine

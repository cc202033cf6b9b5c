/*
 * Feeds queued touches and back keys through the running director and checks which receivers get
 * them, and in what order. Each receiver appends its one-letter name and an event letter to a
 * string owned by the test: lower case from layers, upper case from targeted buttons. One string
 * comparison therefore proves delivery, order and the absence of extra calls. The receivers keep
 * only a raw pointer to that string, so no input may be delivered after the test body returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

using InputTest = testing_support::EngineTest;

// Logs once per callback, however many touches the set holds. Touch and keypad stay as the base
// layer leaves them, so a test must enable what it wants delivered.
class Recording : public Layer {
public:
    static Recording* create(std::string* log, char name) {
        auto* l = new Recording;
        l->init();
        l->log_ = log;
        l->name_ = name;
        l->autorelease();
        return l;
    }
    void ccTouchesBegan(const TouchSet&, Event*) override { *log_ += std::string(1, name_) + "b"; }
    void ccTouchesEnded(const TouchSet&, Event*) override { *log_ += std::string(1, name_) + "e"; }
    void keyBackClicked() override { *log_ += std::string(1, name_) + "k"; }

private:
    std::string* log_ = nullptr;
    char name_ = '?';
};

/// A targeted handler covering the node's content.
class Button : public Node, public TouchTargetHandler {
public:
    static Button* create(std::string* log, char name, bool swallows) {
        auto* b = new Button;
        b->log_ = log;
        b->name_ = name;
        b->swallows_ = swallows;
        b->setContentSize(Size(100, 100));
        b->autorelease();
        return b;
    }
    // Registration reads the swallow flag here, so changing it later has no effect. All buttons
    // share priority -128, which leaves drawing order to decide between them.
    void onEnter() override {
        Node::onEnter();
        Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, this, -128,
                                                                          swallows_);
    }
    void onExit() override {
        Director::getInstance()->getTouchDispatcher()->removeHandler(this);
        Node::onExit();
    }
    // The return value claims the touch: when it is false, no "E" follows for this button. At the
    // origin, (50,50) is claimed and (300,300) is not.
    bool onTouchBegan(Touch* t, Event*) override {
        Vec2 p = convertTouchToNodeSpace(t);
        bool inside = Rect(0, 0, 100, 100).containsPoint(p);
        if (inside) *log_ += std::string(1, name_) + "B";
        return inside;
    }
    void onTouchEnded(Touch*, Event*) override { *log_ += std::string(1, name_) + "E"; }

private:
    std::string* log_ = nullptr;
    char name_ = '?';
    bool swallows_ = true;
};

// Frame pixels equal design points here, but y is flipped: design y = 1056 - pixel y.
void tap(float x, float designY) {
    // Both events are queued before a single loop pass, so one call delivers the whole tap. They
    // share id 1, which pairs the end with its begin. Design y 50 becomes pixel y 1006.
    Director* d = Director::getInstance();
    d->queueTouchBegin(1, x, 1056 - designY);
    d->queueTouchEnd(1, x, 1056 - designY);
    d->mainLoop();
}

TEST_F(InputTest, SwallowedTouchNeverReachesTheLayerBehind) {
    std::string log;
    Scene* scene = Scene::create();
    Recording* layer = Recording::create(&log, 'L');
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    scene->addChild(Button::create(&log, 'X', true), 1);
    Director::getInstance()->runWithScene(scene);

    tap(50, 50);
    EXPECT_EQ(log, "XBXE");
    log.clear();
    tap(300, 300);  // outside the button: the layer gets it
    EXPECT_EQ(log, "LbLe");
}

// Both buttons cover (10,10), and U is added last, so only z-order 5 against 1 puts T first. T
// swallows, so U logs nothing.
TEST_F(InputTest, TopmostOfEqualPriorityHandlersIsAskedFirst) {
    std::string log;
    Scene* scene = Scene::create();
    scene->addChild(Button::create(&log, 'T', true), 5);
    scene->addChild(Button::create(&log, 'U', true), 1);  // drawn below T
    Director::getInstance()->runWithScene(scene);
    tap(10, 10);
    EXPECT_EQ(log, "TBTE");
}

// The order shows each phase going to the button, then the layer, before the next phase starts.
TEST_F(InputTest, NonSwallowingHandlerLetsTheTouchThrough) {
    std::string log;
    Scene* scene = Scene::create();
    Recording* layer = Recording::create(&log, 'L');
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    scene->addChild(Button::create(&log, 'X', false), 1);
    Director::getInstance()->runWithScene(scene);
    tap(50, 50);
    EXPECT_EQ(log, "XBLbXELe");
}

TEST_F(InputTest, LayerWithTouchOffOrHiddenReceivesNothing) {
    std::string log;
    Scene* scene = Scene::create();
    Recording* layer = Recording::create(&log, 'L');
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    Director::getInstance()->runWithScene(scene);
    layer->setTouchEnabled(false);
    tap(5, 5);
    // Touch is back on here, so being hidden is the only reason left for the second tap to be
    // ignored.
    layer->setTouchEnabled(true);
    layer->setVisible(false);
    tap(5, 5);
    EXPECT_EQ(log, "");
    // Proves the layer can still receive, so the empty log above was not caused by a dead layer.
    layer->setVisible(true);
    tap(5, 5);
    EXPECT_EQ(log, "LbLe");
}

TEST_F(InputTest, BackKeyReachesOnlyTheTopEnabledLayer) {
    std::string log;
    Scene* scene = Scene::create();
    Recording* screen = Recording::create(&log, 'S');
    Recording* popup = Recording::create(&log, 'P');
    Recording* quiet = Recording::create(&log, 'Q');
    screen->setKeypadEnabled(true);
    popup->setKeypadEnabled(true);
    scene->addChild(screen);
    Director::getInstance()->runWithScene(scene);
    screen->addChild(popup);
    scene->addChild(quiet);  // added last, but its back key is off

    Director::getInstance()->queueBackKey();
    frames(1);
    EXPECT_EQ(log, "Pk");
    popup->removeFromParent();
    // The log is not cleared, so this press must add just "Sk": with the popup gone, the key falls
    // to the screen.
    Director::getInstance()->queueBackKey();
    frames(1);
    EXPECT_EQ(log, "PkSk");
}

}  // namespace

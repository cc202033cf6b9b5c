#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

namespace testing_support {

/// A running scene with one full-window layer to put nodes on, and touches in design points.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_.get());
        engine::Director::getInstance()->runWithScene(scene_.get());
    }
    void TearDown() override {
        layer_ = nullptr;
        scene_ = nullptr;
        EngineTest::TearDown();
    }

    // The frame is as large as the design, but y runs down.
    static float pixelY(float designY) { return 1056 - designY; }
    void touchDown(float x, float y) {
        engine::Director::getInstance()->queueTouchBegin(1, x, pixelY(y));
    }
    void touchMove(float x, float y) {
        engine::Director::getInstance()->queueTouchMove(1, x, pixelY(y));
    }
    void touchUp(float x, float y) {
        engine::Director::getInstance()->queueTouchEnd(1, x, pixelY(y));
    }
    /// Down and up in one frame.
    void tap(float x, float y) {
        touchDown(x, y);
        touchUp(x, y);
        frames(1);
    }
    /// Down at (x, y), `steps` frames of moves by (dx, dy), up at the next frame.
    void drag(float x, float y, float dx, float dy, int steps) {
        touchDown(x, y);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            touchMove(x + dx * i, y + dy * i);
            frames(1);
        }
        touchUp(x + dx * steps, y + dy * steps);
        frames(1);
    }

    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<engine::Layer> layer_;
};

}  // namespace testing_support

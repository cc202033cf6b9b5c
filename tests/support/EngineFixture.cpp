/*
 * Puts the engine's shared state into a known condition around each test, so that frames run on a
 * virtual clock and draw through a null renderer.
 */
#include "support/EngineFixture.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace testing_support {

void EngineTest::SetUp() {
    engine::setLogToStderr(false);
    engine::Clock::useVirtualTime(kTestStartTime);
    view_ = std::make_unique<engine::View>(704, 1056);
    view_->setDesignResolutionSize(704, 1056, engine::ResolutionPolicy::ExactFit);
    engine::Director* d = engine::Director::getInstance();
    d->setOpenGLView(view_.get());
    d->setAnimationInterval(1.0 / 60);
    renderer_ = std::make_unique<engine::NullRenderer>(view_->getFrameSize());
    d->setRenderer(renderer_.get());
}

void EngineTest::TearDown() {
    // The director goes first because it holds plain pointers to the view and renderer, which the
    // fixture still owns. Draining afterwards also releases what its destruction left in the pool.
    engine::Director::destroyInstance();
    engine::AutoreleasePool::getInstance()->drain();
    engine::Clock::useSystemTime();
    engine::setLogToStderr(true);
}

void EngineTest::frames(int n) {
    for (int i = 0; i < n; ++i)
        engine::Director::getInstance()->mainLoop();
}

void EngineTest::drain() {
    engine::AutoreleasePool::getInstance()->drain();
}

}  // namespace testing_support

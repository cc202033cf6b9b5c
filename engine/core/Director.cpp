/*
 * Drives the game frame by frame through one shared director, created on demand. Hosts feed
 * touches and keys into a locked queue, and mainLoop takes them from there to the dispatchers,
 * ticks the scheduler, applies scene changes, draws and drains the autorelease pool. replaceScene
 * only records the wanted scene in next_; setNextScene later moves it to running_, so a scene is
 * not swapped out under a timer callback that asked for the change. A transition takes the place
 * of running_ until finishTransition puts the incoming scene there. Shutdown goes through purge,
 * after which mainLoop does nothing.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/EngineThread.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace engine {

namespace {
Director* gDirector = nullptr;
// A frame on the system clock never covers more than this, so that a stall (a debugger, a
// suspended window) does not make every timer fire at once.
constexpr double kMaxFrameSeconds = 0.25;
}  // namespace

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director;
    return gDirector;
}

Director* Director::existingInstance() {
    return gDirector;
}

// The scene leaves first, while the scheduler and dispatchers it may call still exist; the pool is
// then drained before the director itself goes.
void Director::destroyInstance() {
    if (!gDirector) return;
    gDirector->purge();
    AutoreleasePool::getInstance()->drain();
    Director* d = gDirector;
    delete d;
    // Cleared only after the delete: a getInstance call made during destruction must find the
    // dying director, not create a second one.
    gDirector = nullptr;
    // No frame will run what still waits; a later director must not run it either.
    if (size_t dropped = EngineThread::discardPending())
        log("Director: %zu piece(s) of engine-thread work dropped at shutdown", dropped);
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()) {
    EngineThread::adoptCurrentThread();
    ActionManager* actions = actionManager_.get();
    // Actions run as a hook, after the tick's updates and timers, so they get the same scaled dt
    // and stop when the director is paused. The raw pointer holds because the director owns both
    // objects.
    actionHook_ = scheduler_->addPostUpdateHook([actions](float dt) { actions->update(dt); });
}

// Reached only through destroyInstance, after purge, so no scene is running. The services still
// exist here, since members are destroyed after this body.
Director::~Director() {
    // Nodes still alive look the director up while they go; keep it reachable until then.
    touches_.clear();
    actionManager_->removeAllActions();
    AutoreleasePool::getInstance()->drain();
    scheduler_->clear();
}

// ---- view --------------------------------------------------------------------------------------

void Director::setOpenGLView(View* view) {
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size();
}

Size Director::getWinSizeInPixels() const {
    return view_ ? view_->getFrameSize() : Size();
}

// Without a view the point comes back unchanged, neither scaled nor flipped.
Vec2 Director::convertToGL(const Vec2& pixelPoint) const {
    if (!view_) return pixelPoint;
    return view_->pixelsToDesign(pixelPoint);
}

Vec2 Director::convertToUI(const Vec2& designPoint) const {
    if (!view_) return designPoint;
    return view_->designToPixels(designPoint);
}

// Zero or a negative value keeps the old interval. The value does not pace the loop here: it is
// the step of the virtual clock and the length of a frame that has no predecessor.
void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

// ---- scenes ------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (running_) {
        replaceScene(scene);
        return;
    }
    // Enters the scene before returning, outside any frame; with a scene already on stage the
    // request waits like any other replacement.
    next_ = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    // The last request before the change wins: a scene replaced here while still waiting is
    // released without ever entering.
    next_ = scene;
}

void Director::pause() {
    paused_ = true;
}

// The -1 makes computeDeltaTime count the next frame as one interval. Without a preceding pause
// the time is kept, since a reset would lose the real length of the frame.
void Director::resume() {
    if (!paused_) return;
    paused_ = false;
    // The time spent paused is not one long frame.
    lastFrameTime_ = -1;
}

void Director::end() {
    // Only a flag, so the current frame finishes normally and the scene is not torn down under the
    // callback that called this.
    endRequested_ = true;
}

// Needs a scene in next_. It is emptied before any scene callback runs, so a replaceScene call
// from onEnter or onExit is kept for a later frame instead of being overwritten.
void Director::setNextScene() {
    RefPtr<Scene> next = std::move(next_);
    next_ = nullptr;
    // A transition still running is completed first, so that scenes leave in order.
    if (auto* t = dynamic_cast<TransitionScene*>(running_.get())) {
        // Example: while a transition from A to B runs, C is requested. This puts B in running_,
        // and the code below then treats B as the scene that leaves for C.
        t->finishNow();
        finishTransition();
    }
    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        // Touches stay off for the whole transition; finishTransition turns them on again.
        touchDispatcher_->setDispatchEvents(false);
        transition->start(running_.get());
        // The transition now holds the old scene; the director holds the transition.
        running_ = next;
        touchDispatcher_->setRunningScene(running_.get());
        transition->onEnter();
        return;
    }
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
        running_->cleanup();
        running_->retain();
        running_->autorelease();  // freed at the end of the frame
    }
    running_ = next;
    touchDispatcher_->setRunningScene(running_.get());
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
}

void Director::finishTransition() {
    auto* transition = dynamic_cast<TransitionScene*>(running_.get());
    if (!transition) return;
    // Holds the transition while running_ is reassigned, and the incoming scene in case the
    // transition lets go of it in cleanup. The incoming scene gets no onEnter from here, only the
    // call that the transition has finished.
    RefPtr<Scene> keep = running_;
    RefPtr<Scene> incoming = transition->getInScene();
    transition->onExit();
    transition->cleanup();
    running_ = incoming;
    touchDispatcher_->setRunningScene(running_.get());
    touchDispatcher_->setDispatchEvents(true);
    keep->retain();
    keep->autorelease();
    running_->onEnterTransitionDidFinish();
}

void Director::applySceneChange(float dt) {
    // A transition started here also takes its first step in this frame, with the full dt. This
    // runs while paused too, so transitions go on during a pause.
    if (next_) setNextScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(running_.get())) {
        if (transition->step(dt)) finishTransition();
    }
}

// ---- the frame ---------------------------------------------------------------------------------

float Director::computeDeltaTime() {
    // Virtual time moves by exactly one interval per frame, whatever the real time, so runs are
    // repeatable.
    if (Clock::isVirtual()) {
        Clock::advance(interval_);
        return static_cast<float>(interval_);
    }
    double now = Clock::nowSeconds();
    double dt = lastFrameTime_ < 0 ? interval_ : now - lastFrameTime_;
    // Stores the real time, not the clamped one, so time cut off is lost rather than carried over:
    // a 3 second stall yields one frame of 0.25 and then normal frames. A clock that steps back
    // yields 0.
    lastFrameTime_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, kMaxFrameSeconds));
}

void Director::mainLoop() {
    if (ended_) return;
    // The ending call only takes the scene down: no input, tick or drawing, and it is not counted
    // as a frame.
    if (endRequested_) {
        purge();
        AutoreleasePool::getInstance()->drain();
        return;
    }
    deltaTime_ = computeDeltaTime();
    // Must come before runPending: posted work that calls runAndWait then sees it is on the engine
    // thread and runs at once, instead of waiting for itself.
    EngineThread::adoptCurrentThread();
    EngineThread::runPending();
    dispatchQueuedInput();
    if (!paused_) scheduler_->update(deltaTime_);
    applySceneChange(deltaTime_);
    drawScene();
    ++totalFrames_;
    // Last, so that a scene which left in this frame stays alive until drawing is done.
    AutoreleasePool::getInstance()->drain();
}

void Director::drawScene() {
    if (!renderer_) return;
    renderer_->setViewTransform(view_ ? view_->designToPixelsTransform()
                                      : AffineTransform::identity());
    renderer_->beginFrame(clearColor_);
    if (running_) running_->visit(renderer_, DrawState());
    if (displayStats_ && statsDrawer_) statsDrawer_(renderer_);
    renderer_->endFrame();
}

void Director::purge() {
    // Set first, so a mainLoop call from the exit callbacks below returns at once. A second purge
    // finds running_ empty and sends no second exit.
    ended_ = true;
    endRequested_ = false;
    next_ = nullptr;
    if (running_) {
        // The local reference keeps the scene alive through its exit calls, while getRunningScene
        // already returns null.
        RefPtr<Scene> scene = std::move(running_);
        running_ = nullptr;
        touchDispatcher_->setRunningScene(nullptr);
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
}

// ---- input -------------------------------------------------------------------------------------

void Director::queue(InputEvent::Kind kind, int id, float x, float y) {
    std::lock_guard<std::mutex> lock(inputMutex_);
    inputQueue_.push_back({kind, id, x, y});
}

void Director::queueTouchBegin(int id, float x, float y) {
    queue(InputEvent::Kind::Begin, id, x, y);
}
void Director::queueTouchMove(int id, float x, float y) {
    queue(InputEvent::Kind::Move, id, x, y);
}
void Director::queueTouchEnd(int id, float x, float y) {
    queue(InputEvent::Kind::End, id, x, y);
}
void Director::queueTouchCancel(int id, float x, float y) {
    queue(InputEvent::Kind::Cancel, id, x, y);
}
void Director::queueBackKey() {
    queue(InputEvent::Kind::Back, 0, 0, 0);
}

void Director::dispatchQueuedInput() {
    // The queue is swapped out under the lock and dispatched without it. A handler may therefore
    // queue input itself, which would otherwise lock the same mutex twice; such events wait for
    // the next call.
    std::vector<InputEvent> events;
    {
        std::lock_guard<std::mutex> lock(inputMutex_);
        events.swap(inputQueue_);
    }
    for (const InputEvent& e : events) {
        if (e.kind == InputEvent::Kind::Back) {
            keypadDispatcher_->dispatchBackClicked();
            continue;
        }
        dispatchTouch(e);
    }
}

// Keeps one Touch per finger id from Begin to End or Cancel, so handlers see the same object
// throughout. Example: Begin, Begin, End for id 3 gives began, cancelled, began with a new Touch,
// ended.
void Director::dispatchTouch(const InputEvent& e) {
    Vec2 pixel(e.x, e.y);
    Vec2 design = convertToGL(pixel);
    auto it = touches_.find(e.id);
    switch (e.kind) {
        case InputEvent::Kind::Begin: {
            if (it != touches_.end()) {
                // A finger that comes down again without lifting: end the old contact first.
                RefPtr<Touch> old = it->second;
                touches_.erase(it);
                touchDispatcher_->touchesCancelled({old.get()});
            }
            RefPtr<Touch> touch = Touch::create(e.id);
            touch->begin(design, pixel);
            touches_[e.id] = touch;
            touchDispatcher_->touchesBegan({touch.get()});
            break;
        }
        case InputEvent::Kind::Move:
            // A move for an id that is not down, such as one already cancelled, is ignored.
            if (it == touches_.end()) return;
            it->second->moveTo(design, pixel);
            touchDispatcher_->touchesMoved({it->second.get()});
            break;
        case InputEvent::Kind::End:
        case InputEvent::Kind::Cancel: {
            if (it == touches_.end()) return;
            // The local reference keeps the Touch alive after the erase. Erasing first means
            // handlers already find the finger gone from touches_, and may change the map freely.
            RefPtr<Touch> touch = it->second;
            touches_.erase(it);
            touch->moveTo(design, pixel);
            if (e.kind == InputEvent::Kind::End)
                touchDispatcher_->touchesEnded({touch.get()});
            else
                touchDispatcher_->touchesCancelled({touch.get()});
            break;
        }
        case InputEvent::Kind::Back:
            break;
    }
}

}  // namespace engine

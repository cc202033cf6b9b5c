#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TouchDispatcher;
class View;

/// Runs the game's frames: owns the scheduler, the action manager and the input dispatchers,
/// shows one running scene and replaces it on request. Engine thread only, except the input
/// queue, which hosts may fill from any thread.
///
/// One frame (`mainLoop`), in order:
///   1. work posted to the engine thread runs (`EngineThread`), then queued touch and key
///      events are dispatched (both also while paused);
///   2. unless paused, the scheduler ticks with the frame interval: updates, timers, actions;
///   3. a pending scene replacement or a transition step is applied;
///   4. the running scene is drawn into the renderer, if there is one;
///   5. the autorelease pool drains.
class Director {
public:
    /// The director, created on first use.
    static Director* getInstance();
    /// The director if it exists, else null (for destructors that run during shutdown).
    static Director* existingInstance();
    /// Ends the running scene and destroys the director (tests, shutdown).
    static void destroyInstance();

    // ---- view ----------------------------------------------------------------------------------
    /// Attaches the drawing surface (not owned; it must outlive the director's use of it).
    void setOpenGLView(View* view);
    /// The attached surface, or null before the host attached one.
    View* getOpenGLView() const { return view_; }
    /// The design resolution in points (exact fit: the whole window).
    Size getWinSize() const;
    /// The frame size in pixels.
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const { return getWinSize(); }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    /// A point in frame pixels (y down) as design points (y up).
    Vec2 convertToGL(const Vec2& pixelPoint) const;
    /// A design point as frame pixels (y down).
    Vec2 convertToUI(const Vec2& designPoint) const;

    // ---- timing --------------------------------------------------------------------------------
    /// Seconds per frame (1/60 by default).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    /// Seconds the last frame's tick covered.
    float getDeltaTime() const { return deltaTime_; }
    /// Frames run so far.
    uint64_t getTotalFrames() const { return totalFrames_; }
    /// Shows the frame statistics in a corner while on.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- scenes --------------------------------------------------------------------------------
    /// Starts the first scene at once.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at step 3 of this frame; a transition scene fades between them.
    void replaceScene(Scene* scene);
    /// The scene on stage: a transition while one runs.
    Scene* getRunningScene() const { return running_.get(); }
    /// True while a replacement waits for step 3.
    bool hasPendingScene() const { return static_cast<bool>(next_); }

    /// Stops step 2 (schedules and actions) until `resume`; input still flows.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    /// Ends the game: the running scene leaves the stage at the next frame and the host stops.
    void end();
    /// True once `end` has taken effect.
    bool isEnded() const { return ended_; }

    /// Runs one frame.
    void mainLoop();

    // ---- services ------------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return keypadDispatcher_.get(); }
    /// Where frames are drawn (not owned); null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    /// The colour each frame starts from.
    const Color4B& getClearColor() const { return clearColor_; }
    /// Called after the scene is drawn while statistics are on (the host draws them).
    void setStatsDrawer(std::function<void(Renderer*)> drawer) { statsDrawer_ = std::move(drawer); }

    // ---- input queue (any thread) --------------------------------------------------------------
    /// Positions in frame pixels, y down.
    void queueTouchBegin(int id, float x, float y);
    void queueTouchMove(int id, float x, float y);
    void queueTouchEnd(int id, float x, float y);
    void queueTouchCancel(int id, float x, float y);
    void queueBackKey();
    /// Dispatches everything queued so far (step 1 of a frame).
    void dispatchQueuedInput();
    /// Touches that are down now (for tools that inspect input).
    size_t getActiveTouchCount() const { return touches_.size(); }

private:
    Director();
    ~Director();

    struct InputEvent {
        enum class Kind { Begin, Move, End, Cancel, Back } kind;
        int id;
        float x, y;
    };

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    int actionHook_ = 0;
    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    double interval_ = 1.0 / 60;
    double lastFrameTime_ = -1;
    float deltaTime_ = 0;
    uint64_t totalFrames_ = 0;
    bool paused_ = false;
    bool endRequested_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    std::function<void(Renderer*)> statsDrawer_;

    std::mutex inputMutex_;
    std::vector<InputEvent> inputQueue_;
    std::unordered_map<int, RefPtr<Touch>> touches_;

    float computeDeltaTime();
    void applySceneChange(float dt);
    void setNextScene();
    void finishTransition();
    void drawScene();
    void purge();
    void queue(InputEvent::Kind kind, int id, float x, float y);
    void dispatchTouch(const InputEvent& e);
};

}  // namespace engine

#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

/// A scene that stands in while one scene replaces another. The director steps it every frame,
/// also while paused. Halfway through, the outgoing scene leaves the stage (exit, clean-up) and
/// the incoming one enters; at the end the incoming scene becomes the running scene and hears
/// that its transition has finished. Touches are not dispatched meanwhile.
class TransitionScene : public Scene {
public:
    /// The scene that will run when the transition is over.
    Scene* getInScene() const { return in_.get(); }
    float getDuration() const { return duration_; }

    /// Begins with the scene being replaced (null when there is none).
    void start(Scene* outgoing);
    /// Advances by `dt` seconds; true once the transition is over.
    bool step(float dt);
    /// Jumps to the end (another replacement is waiting).
    void finishNow();

    void visit(Renderer* renderer, const DrawState& parent) override;

protected:
    bool initWithScene(float duration, Scene* incoming);
    /// Draws over the scene shown now; `progress` runs from 0 to 1.
    virtual void drawOverlay(Renderer* renderer, float progress) = 0;

private:
    RefPtr<Scene> in_;
    RefPtr<Scene> out_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool swapped_ = false;

    void swap();
};

/// Fades the old scene to a colour (black by default), then the new scene in from it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene,
                                  const Color3B& color = Color3B::black());

protected:
    void drawOverlay(Renderer* renderer, float progress) override;

private:
    Color3B color_;
};

}  // namespace engine

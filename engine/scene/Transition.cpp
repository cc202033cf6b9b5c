/*
 * Runs a timed handover between two scenes and draws an overlay above the one showing. After
 * start, step is called until it returns true, or finishNow cuts the wait short. Both reach swap,
 * which swapped_ limits to once per start.
 */
#include "engine/scene/Transition.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

bool TransitionScene::initWithScene(float duration, Scene* incoming) {
    if (!Scene::init() || !incoming) return false;
    in_ = incoming;
    duration_ = std::max(0.0f, duration);
    return true;
}

void TransitionScene::start(Scene* outgoing) {
    out_ = outgoing;
    elapsed_ = 0;
    swapped_ = false;
    if (out_) out_->onExitTransitionDidStart();
}

bool TransitionScene::step(float dt) {
    elapsed_ += dt;
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // With duration 0 the first step both swaps and finishes.
    if (!swapped_ && elapsed_ + 1e-4 >= duration_ / 2) swap();
    return elapsed_ + 1e-4 >= duration_;
}

void TransitionScene::finishNow() {
    elapsed_ = duration_;
    if (!swapped_) swap();
}

void TransitionScene::swap() {
    swapped_ = true;
    if (out_) {
        // The transition's reference moves to the pool: the old scene is freed at frame end.
        Scene* out = out_.get();
        // Clearing out_ could drop the last reference, so this one keeps the scene alive through
        // onExit and cleanup.
        out->retain();
        out_ = nullptr;
        out->onExit();
        out->cleanup();
        out->autorelease();
    }
    in_->onEnter();
}

void TransitionScene::visit(Renderer* renderer, const DrawState& parent) {
    Scene* shown = swapped_ ? in_.get() : out_.get();
    if (shown) shown->visit(renderer, parent);
    float progress = duration_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / duration_)) : 1;
    if (renderer) drawOverlay(renderer, progress);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade;
    if (!t->initWithScene(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->color_ = color;
    t->autorelease();
    return t;
}

void TransitionFade::drawOverlay(Renderer* renderer, float progress) {
    // Peaks at progress 0.5, where the scenes swap, so the full colour hides the change. Progress
    // 0.25 and 0.75 both give 0.5, stored as 128.
    float alpha = progress < 0.5f ? progress * 2 : (1 - progress) * 2;
    auto a = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255 + 0.5f);
    if (a == 0) return;
    Size win = Director::getInstance()->getWinSize();
    Color4B c(color_, a);
    Vertex quad[4] = {{Vec2(0, 0), Vec2(0, 1), c},
                      {Vec2(win.width, 0), Vec2(1, 1), c},
                      {Vec2(0, win.height), Vec2(0, 0), c},
                      {Vec2(win.width, win.height), Vec2(1, 0), c}};
    renderer->drawQuad(nullptr, quad, BlendMode::Alpha);
}

}  // namespace engine

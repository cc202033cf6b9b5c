/*
 * Draws a turning ring of spokes on a dark panel in the middle of the window and keeps that node
 * on the scene the player sees. The scene itself holds the state: each sync looks the node up by
 * name and adds or removes it only when that differs from what is wanted. The drawing takes its
 * phase from the engine clock, so no animation state is stored.
 */
#include "host/desktop/BusyIndicator.h"

#include <cmath>
#include <limits>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace desktop {

namespace {

// Above every z-order the game uses (message boxes sit at 30000 inside their screen).
constexpr int kZOrder = std::numeric_limits<int>::max();
constexpr int kSpokes = 12;
constexpr float kPanelSide = 132;     // points
constexpr float kInnerRadius = 22;    // points
constexpr float kOuterRadius = 50;    // points
constexpr float kSpokeHalfWidth = 5;  // points
constexpr double kTurnsPerSecond = 1;
constexpr uint8_t kPanelAlpha = 150;
constexpr double kPi = 3.14159265358979323846;

// While a transition runs, the running scene is only its wrapper, so the incoming scene is taken
// instead. Null when nothing runs; callers must check.
engine::Scene* shownScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        return transition->getInScene();
    return scene;
}

void quad(engine::Renderer* renderer, const engine::AffineTransform& t, engine::Vec2 bl,
          engine::Vec2 br, engine::Vec2 tl, engine::Vec2 tr, engine::Color4B color) {
    engine::Vertex v[4] = {
        {t.apply(bl), engine::Vec2(0, 1), color},
        {t.apply(br), engine::Vec2(1, 1), color},
        {t.apply(tl), engine::Vec2(0, 0), color},
        {t.apply(tr), engine::Vec2(1, 0), color},
    };
    renderer->drawQuad(nullptr, v, engine::BlendMode::Alpha);
}

}  // namespace

BusyIndicator* BusyIndicator::create() {
    auto* node = new BusyIndicator;
    node->init();
    // find() looks the node up by this name; without it sync(true) would add another indicator on
    // every call.
    node->setName(kNodeName);
    node->autorelease();
    return node;
}

BusyIndicator* BusyIndicator::find() {
    engine::Scene* scene = shownScene();
    return scene ? dynamic_cast<BusyIndicator*>(scene->getChildByName(kNodeName)) : nullptr;
}

void BusyIndicator::sync(bool shown) {
    BusyIndicator* current = find();
    if (shown && !current) {
        if (engine::Scene* scene = shownScene()) scene->addChild(create(), kZOrder);
    } else if (!shown && current) {
        current->removeFromParent();
    }
}

void BusyIndicator::draw(engine::Renderer* renderer, const engine::DrawState& state) {
    if (!renderer) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 c(window.width / 2, window.height / 2);
    const engine::AffineTransform& t = state.transform;
    const float h = kPanelSide / 2;
    quad(renderer, t, c + engine::Vec2(-h, -h), c + engine::Vec2(h, -h), c + engine::Vec2(-h, h),
         c + engine::Vec2(h, h), engine::Color4B(0, 0, 0, kPanelAlpha));

    // The bright spoke goes round once a second; the ones behind it fade out.
    double turn = std::fmod(engine::Clock::nowSeconds() * kTurnsPerSecond, 1.0);
    // Whole steps, not smooth turning: turn 0.30 gives 3.6, so spoke 3 leads.
    int lead = static_cast<int>(turn * kSpokes) % kSpokes;
    for (int i = 0; i < kSpokes; ++i) {
        double angle = kPi / 2 - 2 * kPi * i / kSpokes;  // clockwise from the top
        engine::Vec2 dir(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
        // The direction turned by a quarter and scaled to half the spoke's width, so that in and
        // out can be widened to both sides.
        engine::Vec2 side(-dir.y * kSpokeHalfWidth, dir.x * kSpokeHalfWidth);
        engine::Vec2 in = c + dir * kInnerRadius, out = c + dir * kOuterRadius;
        // Adding kSpokes keeps the remainder from going negative: with lead 2, spoke 11 is (2 - 11
        // + 12) % 12 = 3 steps behind.
        int behind = (lead - i + kSpokes) % kSpokes;
        // The integer step is 200 / 12 = 16, so alpha runs from 255 at the lead down to 255 - 11 *
        // 16 = 79, and the last spoke stays visible.
        auto alpha = static_cast<uint8_t>(255 - behind * (200 / kSpokes));
        quad(renderer, t, in - side, in + side, out - side, out + side,
             engine::Color4B(255, 255, 255, alpha));
    }
}

}  // namespace desktop

/*
 * Turns a direction into the midpoint and change rate of a bar-type progress timer, then drives
 * that timer for both immediate values and timed fills. `create` runs `initWithSprites`, which
 * makes `bar_`; the other methods use `bar_` without testing it, so a gauge must not be handed out
 * before that step succeeds. `Restart` keeps its action in `fill_`, which `Stop` and `IsFilling`
 * consult.
 */
#include "Framework/UI/Gauge.h"

#include "engine/actions/ProgressActions.h"
#include "engine/base/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace {

struct DirectionRule {
    GaugeDirection direction;
    engine::Vec2 midpoint;    // where the fill starts, in 0..1 of the bar
    engine::Vec2 changeRate;  // per axis, whether the fill changes the covered length
};

// Each rule changes one axis and leaves the other fully covered: with `GAUGE_TOP_TO_BOTTOM`, rate
// {0, 1} and midpoint y 1, 25 percent shows the top quarter at full width.
const DirectionRule kDirectionRules[] = {
    {GAUGE_RIGHT_TO_LEFT, {1, 1}, {1, 0}},           {GAUGE_LEFT_TO_RIGHT, {0, 0}, {1, 0}},
    {GAUGE_BOTTOM_TO_TOP, {0, 0}, {0, 1}},           {GAUGE_TOP_TO_BOTTOM, {1, 1}, {0, 1}},
    {GAUGE_CENTER_HORIZONTAL, {0.5f, 0.5f}, {1, 0}}, {GAUGE_CENTER_VERTICAL, {0.5f, 0.5f}, {0, 1}},
};

const DirectionRule* RuleFor(GaugeDirection direction) {
    for (const DirectionRule& rule : kDirectionRules)
        if (rule.direction == direction) return &rule;
    return nullptr;
}

}  // namespace

Gauge* Gauge::create(engine::Sprite* background, engine::Sprite* front, GaugeDirection direction) {
    auto* gauge = new Gauge;
    if (!gauge->initWithSprites(background, front, direction)) {
        // Not in the autorelease pool yet, so a plain delete is right here; autoreleasing earlier
        // would leave the pool with a dead object.
        delete gauge;
        return nullptr;
    }
    gauge->autorelease();
    return gauge;
}

bool Gauge::initWithSprites(engine::Sprite* background, engine::Sprite* front,
                            GaugeDirection direction) {
    if (!Node::init()) return false;
    const DirectionRule* rule = RuleFor(direction);
    if (rule == nullptr) {
        engine::log("Gauge: unknown direction %d; the bar grows from the left edge",
                    static_cast<int>(direction));
        // This second lookup cannot return null, because the table has a row for the fallback.
        rule = RuleFor(GAUGE_LEFT_TO_RIGHT);
    }
    // Taken from the rule and not from the argument, so an unknown value such as 9 reads back as
    // `GAUGE_LEFT_TO_RIGHT`.
    direction_ = rule->direction;
    if (front == nullptr) engine::log("Gauge: no front sprite; the bar shows nothing");
    bar_ = engine::ProgressTimer::create(front);
    bar_->setType(engine::ProgressTimerType::Bar);
    bar_->setMidpoint(rule->midpoint);
    bar_->setBarChangeRate(rule->changeRate);
    if (background != nullptr) {
        background_ = background;
        addChild(background);
    } else {
        engine::log("Gauge: no background sprite");
    }
    addChild(bar_.get());
    return true;
}

void Gauge::SetPercentage(float percentage) {
    bar_->setPercentage(percentage);
}

float Gauge::GetPercentage() const {
    return bar_->getPercentage();
}

void Gauge::Restart(float duration, float percentage) {
    // Must come first: two fills running on one bar would both write its percentage.
    Stop();
    fill_ = bar_->runAction(engine::ProgressFromTo::create(duration, 0, percentage));
}

void Gauge::Stop() {
    if (fill_ && !fill_->isDone()) bar_->stopAction(fill_.get());
    fill_ = nullptr;
}

bool Gauge::IsFilling() const {
    // `fill_` retains the action, so it can still be asked after it has finished; it is dropped at
    // the next `Stop` or `Restart`.
    return fill_ && !fill_->isDone();
}

void Gauge::ChangedFrontSprite(std::string frameName) {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    engine::Sprite* sprite = bar_->getSprite();
    if (frame == nullptr || sprite == nullptr) {
        engine::log("Gauge: cannot show \"%s\" as the bar; the picture stays", frameName.c_str());
        return;
    }
    sprite->setDisplayFrame(frame);
    bar_->setSprite(sprite);  // the bar takes the new picture's size
}

// The play screen's physics world: the world and its static bodies, the fixed step, the picture
// sync, the block bodies and the tower alignment.
#include <box2d/box2d.h>

#include "Scenes/Play/Block.h"
#include "Scenes/Play/BlockContactListener.h"
#include "Scenes/Play/BlockTower.h"
#include "Scenes/Play/PlayLayer.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Sprite.h"

namespace {

// Gravity (m/s^2, downwards).
constexpr float kGravity = -20.0f;
// The floor's height as a share of the window height; the walls' distance outside the window
// (points) on the right, and the left wall's x (metres: the same 180 points left of the window).
constexpr float kFloorShare = 0.045f;
constexpr float kRightWallOutside = 180.0f;
constexpr float kLeftWallX = -5.625f;
// The block body recipe: damping (1/s), density (kg/m^2), friction, the box's share of the
// picture (half width, half height), the first fill's falling speed (m/s).
constexpr float kLinearDamping = 0.4f;
constexpr float kAngularDamping = 10.0f;
constexpr float kDensity = 80.0f;
constexpr float kFriction = 0.05f;
constexpr float kHalfWidthShare = 0.5f;
constexpr float kHalfHeightShare = 0.4f;
constexpr float kFirstFillSpeed = -5.0f;
// The size of a plain block's picture (points), for a block whose picture is missing.
constexpr float kFallbackBlockWidth = 88.0f;
constexpr float kFallbackBlockHeight = 76.0f;
// Blocks keep a fixed rotation while the play-time mark is at most this (ms).
constexpr unsigned kFixedRotationMs = 20999;
// Radians to degrees.
constexpr float kDegreesPerRadian = 57.29578f;
// The alignment's strength after 21 s of play without the array-plus item.
constexpr float kLateAlignShare = 0.6f;
// Schedule keys.
constexpr const char* kAlignKey = "PlayLayer::BlockAlign";

b2Body* CreateEdgeBody(b2World* world, const char* name, b2Vec2 from, b2Vec2 to) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(0, 0);
    def.userData.pointer = reinterpret_cast<uintptr_t>(name);
    b2Body* body = world->CreateBody(&def);
    b2EdgeShape edge;
    edge.SetTwoSided(from, to);
    body->CreateFixture(&edge, 0.0f);
    return body;
}

}  // namespace

void PlayLayer::InitPhysics() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    world_ = std::make_unique<b2World>(b2Vec2(0, kGravity));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);
    world_->SetAutoClearForces(true);
    world_->SetContactListener(contactListener_.get());

    float top = win.height / kPointsPerMetre;
    float floor = kFloorShare * win.height / kPointsPerMetre;
    float right = (win.width + kRightWallOutside) / kPointsPerMetre;
    groundBody_ = CreateEdgeBody(world_.get(), BlockContactListener::kGroundBodyName,
                                 b2Vec2(0, floor), b2Vec2(win.width / kPointsPerMetre, floor));
    leftWallBody_ = CreateEdgeBody(world_.get(), BlockContactListener::kLeftWallBodyName,
                                   b2Vec2(kLeftWallX, top), b2Vec2(kLeftWallX, 0));
    rightWallBody_ = CreateEdgeBody(world_.get(), BlockContactListener::kRightWallBodyName,
                                    b2Vec2(right, top), b2Vec2(right, 0));
}

void PlayLayer::StepPhysics() {
    if (!world_) return;
    world_->Step(kPhysicsStep, kVelocityIterations, kPositionIterations);
    world_->ClearForces();
    RenderFullStep();
}

void PlayLayer::RenderFullStep() {
    for (b2Body* body = world_->GetBodyList(); body != nullptr; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody || body->GetUserData().pointer == 0) continue;
        auto* block = reinterpret_cast<Block*>(body->GetUserData().pointer);
        b2Vec2 p = body->GetPosition();
        block->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        block->setRotation(-body->GetAngle() * kDegreesPerRadian);
    }
}

b2Body* PlayLayer::CreateBlockBody(Block* block, engine::Vec2 point, bool firstFill) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
    def.angle = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(block);
    def.linearDamping = kLinearDamping;
    def.angularDamping = kAngularDamping;
    def.fixedRotation = items_.physicsFree || clock_.GetPlayTimeMark() <= kFixedRotationMs;
    def.linearVelocity.Set(0, firstFill ? kFirstFillSpeed : 0.0f);
    def.allowSleep = true;
    def.awake = true;
    def.enabled = true;
    def.gravityScale = 1;
    b2Body* body = world_->CreateBody(&def);

    engine::Size picture =
        block->GetSprite() != nullptr ? block->GetSprite()->getContentSize() : engine::Size(0, 0);
    if (picture.width < 1 || picture.height < 1) {
        // A missing picture would make a shape without area, which the physics cannot weigh.
        engine::log("PlayLayer: a block without a picture gets the plain block's size");
        picture = engine::Size(kFallbackBlockWidth, kFallbackBlockHeight);
    }
    b2PolygonShape box;
    box.SetAsBox(picture.width * kHalfWidthShare / kPointsPerMetre,
                 picture.height * kHalfHeightShare / kPointsPerMetre);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.density = kDensity;
    fixture.friction = kFriction;
    fixture.restitution = 0;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    block->SetBody(body);
    block->SetFixture(body->CreateFixture(&fixture));
    return body;
}

void PlayLayer::RebuildBlocks(engine::Node* /*node*/) {
    if (items_.arrayPlus || items_.earlyProtection[ItemFlags::PROTECT_ARRAY_PLUS])
        ShowItemEffectAnimation(ITEM_ARRPLUS);
    if (isAligning_) return;
    isAligning_ = true;
    schedule([this](float dt) { BlockAlign(dt); }, kAlignKey);
}

void PlayLayer::BlockAlign(float /*dt*/) {
    std::vector<Block*>& tower = blockTower_->GetTower();
    if (alignIndex_ < static_cast<int>(tower.size())) {
        Block* block = tower[static_cast<size_t>(alignIndex_)];
        b2Body* body = block->GetBody();
        if (block != draggedBlock_ && body != nullptr) {
            float half = engine::Director::getInstance()->getWinSize().width / 2;
            float dx = (half - block->getPositionX()) / kPointsPerMetre;
            if (!items_.arrayPlus && clock_.GetPlayTimeMark() > kFixedRotationMs)
                dx *= kLateAlignShare;
            b2Vec2 p = body->GetPosition();
            body->SetTransform(b2Vec2(p.x + dx, p.y), 0);
        }
        ++alignIndex_;
        return;
    }
    alignIndex_ = 0;
    isAligning_ = false;
    unschedule(kAlignKey);
    if (!pending_.merges.empty()) UpgradeBlocks(this, pending_.merges.front().get());
}

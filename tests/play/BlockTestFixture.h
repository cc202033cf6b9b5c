#pragma once

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scenes/Play/Block.h"
#include "engine/resources/AnimationCache.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "framework/FrameworkFixture.h"

namespace play_test {

/// The cached frame of that name.
inline engine::SpriteFrame* Frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
}

/// True when `node` is a sprite showing the cached frame `name`.
inline bool Shows(const engine::Node* node, const std::string& name) {
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    return sprite != nullptr && Frame(name) != nullptr && sprite->displayFrame() == Frame(name);
}

/// The framework fixture with the sheets the blocks and the animals draw from, a physics world
/// without gravity for bodies placed by hand, and the shared animation cache emptied afterwards.
class BlockTest : public framework_test::FrameworkTest {
protected:
    static constexpr float kPointsPerMetre = 32.0f;
    static constexpr double kFrame = 1.0 / 60;  // seconds

    void SetUp() override {
        FrameworkTest::SetUp();
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet : {"Images/Block/block.plist", "Images/Block/BombAni/BombAni.plist"})
            ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
    }

    /// The four animals' sheets (large: only the tests that show animals load them).
    static void LoadAnimalSheets() {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet : {"Images/EnemySpr/bird.plist", "Images/EnemySpr/frog.plist",
                                  "Images/EnemySpr/fmonkey.plist", "Images/EnemySpr/fox.plist"})
            ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
    }

    void TearDown() override {
        FrameworkTest::TearDown();
        engine::AnimationCache::destroyInstance();
    }

    /// Runs the frames of `seconds` (at least one).
    void Seconds(double seconds) {
        frames(std::max(1, static_cast<int>(std::lround(seconds / kFrame))));
    }

    /// A dynamic body for `block` centred at `point` (design points), linked to the block.
    b2Body* AddBody(Block* block, engine::Vec2 point) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(point.x / kPointsPerMetre, point.y / kPointsPerMetre);
        def.userData.pointer = reinterpret_cast<uintptr_t>(block);
        b2Body* body = world_.CreateBody(&def);
        block->SetBody(body);
        return body;
    }

    /// Effects played on the silent backend so far, by name.
    std::vector<std::string> Effects() { return Calls("playEffect"); }
    int EffectCount(const std::string& name) {
        int n = 0;
        for (const std::string& effect : Effects())
            if (effect.find(name) != std::string::npos) ++n;
        return n;
    }

    b2World world_{b2Vec2(0, 0)};
};

}  // namespace play_test

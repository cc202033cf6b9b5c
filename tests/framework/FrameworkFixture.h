#pragma once

#include <string>
#include <vector>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Framework/AssetManager.h"
#include "Framework/GameManager.h"
#include "Framework/ParticleManager.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/MsgBox.h"
#include "Scenes/ScreenTable.h"
#include "data/RecordFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Scene.h"

namespace framework_test {

/// A fresh data directory and settings store (see RecordTest), silent audio with a clean record,
/// empty sprite-frame and texture caches, the screens registered as the application registers
/// them, and every service released afterwards.
class FrameworkTest : public records_test::RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        engine::AudioEngine::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        ScreenTable::Register();
    }

    void TearDown() override {
        // The scene goes first: its nodes may still reach the services while they leave.
        engine::Director::destroyInstance();
        drain();
        ReleaseGame();
        ScreenTable::Unregister();
        engine::AudioEngine::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        RecordTest::TearDown();
    }

    engine::Director* Director() { return engine::Director::getInstance(); }
    engine::SilentAudioBackend* Silent() {
        return engine::AudioEngine::getInstance()->getSilentBackend();
    }
    /// The names the silent backend received for `method`, oldest first.
    std::vector<std::string> Calls(const std::string& method) {
        std::vector<std::string> names;
        for (const engine::AudioCall& call : Silent()->calls())
            if (call.method == method) names.push_back(call.name);
        return names;
    }

    /// A running scene holding `layer`.
    engine::Scene* RunScene(engine::Node* layer) {
        engine::Scene* scene = engine::Scene::create();
        if (layer) scene->addChild(layer);
        Director()->runWithScene(scene);
        return scene;
    }

    /// A finger down and up at a design point, one frame each.
    void Tap(const engine::Vec2& design) {
        engine::Vec2 pixel = Director()->convertToUI(design);
        Director()->queueTouchBegin(1, pixel.x, pixel.y);
        frames(1);
        Director()->queueTouchEnd(1, pixel.x, pixel.y);
        frames(1);
    }
    /// Taps the centre of `node`.
    void TapNode(engine::Node* node) {
        const engine::Size& size = node->getContentSize();
        Tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    /// The back key, one frame.
    void Back() {
        Director()->queueBackKey();
        frames(1);
    }
};

/// A screen that records the answers to its own boxes and hands the exit box to its base.
class TestScreen : public GameLayer {
public:
    static TestScreen* create() {
        auto* screen = new TestScreen;
        screen->init();
        screen->autorelease();
        return screen;
    }
    void OnMsgBoxCallback(MsgBox* box, int button) override {
        if (IsExitMsgBox(box)) {
            GameLayer::OnMsgBoxCallback(box, button);
            return;
        }
        answers.push_back(std::to_string(box->GetTag()) + ":" + std::to_string(button));
        box->Destroy();
    }
    std::vector<std::string> answers;
};

}  // namespace framework_test

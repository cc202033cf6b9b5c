/*
 * Runs particle systems inside the fixture's layer_ and checks when they emit, finish and leave
 * their parent. Their settings come from burst() or from a particle file that the test writes to
 * the temporary folder. To look at what is drawn, a recording renderer takes the place of the
 * fixture's renderer in the Director for three frames, and the fixture's must be put back before
 * the recorder goes out of scope.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "support/RecordingRenderer.h"
#include "support/UiFixture.h"

using namespace engine;

namespace {

using ParticleSystemTest = testing_support::UiTest;

// The emission adds up to exactly maxParticles, so the cap cuts nothing off and a count of 48
// means the whole burst is out. Fields not set here keep the defaults of ParticleEmitterConfig.
ParticleEmitterConfig burst() {
    ParticleEmitterConfig c;
    c.duration = 0.1f;
    c.maxParticles = 48;
    c.emissionRate = 480;  // 48 particles over 0.1 s
    c.particleLife = 0.5f;
    c.speed = 100;
    c.angleVariance = 180;
    c.startSize = 20;
    c.endSize = 4;
    c.additive = true;
    return c;
}

TEST_F(ParticleSystemTest, OneShotSystemRemovesItselfWhenDone) {
    Random::seed(7);
    ParticleSystem* p = ParticleSystem::create(burst(), nullptr);
    p->setAutoRemoveOnFinish(true);
    layer_->addChild(p, 21);
    frames(6);  // 0.1 s: emitting ends
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParticleCount(), 48u);
    EXPECT_EQ(p->getParent(), layer_.get());
    frames(23);  // the first particles (0.5 s old) have not all died yet
    EXPECT_EQ(p->getParent(), layer_.get());
    EXPECT_GT(p->getParticleCount(), 0u);
    // The last particles are born in frame 6 and live 30 frames, so they are gone by about frame
    // 36; this runs to frame 39.
    frames(10);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, SystemThatIsNotAskedToStaysAndAnEndlessOneNeverEnds) {
    ParticleSystem* once = ParticleSystem::create(burst(), nullptr);
    ParticleEmitterConfig forever = burst();
    // A duration of -1 means emission has no end, so the flag for removal on finish never takes
    // effect.
    forever.duration = -1;
    ParticleSystem* endless = ParticleSystem::create(forever, nullptr);
    endless->setAutoRemoveOnFinish(true);
    layer_->addChild(once);
    layer_->addChild(endless);
    frames(120);
    EXPECT_TRUE(once->isDone());
    EXPECT_EQ(once->getParent(), layer_.get());
    EXPECT_TRUE(endless->isActive());
    EXPECT_GT(endless->getParticleCount(), 0u);
    // At 480 a second and a life of 0.5 s, 240 particles would be alive at once without the cap.
    EXPECT_LE(endless->getParticleCount(), 48u);  // capped at maxParticles
}

TEST_F(ParticleSystemTest, ReadsAParticleFileAndDrawsOneAdditiveBatchTheSameEachRun) {
    const std::string path = ::testing::TempDir() + "/spark.plist";
    // The texture named in the file does not exist, which brings out the fallback to plain squares
    // checked below. The temporary stream closes at the end of this statement, so the file is
    // complete before it is read.
    std::ofstream(path) << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>textureFileName</key><string>no_such_spark.png</string>
  <key>duration</key><real>0.1</real>
  <key>maxParticles</key><integer>48</integer>
  <key>emissionRate</key><real>480</real>
  <key>particleLife</key><real>0.6</real><key>particleLifeVariance</key><real>0.2</real>
  <key>speed</key><real>240</real><key>speedVariance</key><real>90</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>180</real>
  <key>gravityX</key><real>0</real><key>gravityY</key><real>-320</real>
  <key>startSize</key><real>42</real><key>endSize</key><real>8</real>
  <key>startColor</key><string>{1,0.95,0.6,1}</string>
  <key>endColor</key><string>{1,0.5,0.8,0}</string>
  <key>rotationEnd</key><real>360</real>
  <key>additive</key><true/>
</dict></plist>)";
    LogCapture logs;
    auto run = [&] {
        // Seeding at the start of each run makes the variances repeat; otherwise the two runs
        // could not be compared vertex by vertex.
        Random::seed(42);
        testing_support::RecordingRenderer recorder(Size(704, 1056));
        Director::getInstance()->setRenderer(&recorder);
        ParticleSystem* p = ParticleSystem::create(path);
        p->setPosition(Vec2(352, 528));
        layer_->addChild(p);
        frames(3);
        Director::getInstance()->setRenderer(renderer_.get());
        // Left in the layer, this system would be drawn again in the second run.
        p->removeFromParent();
        return recorder.batches();
    };
    const auto first = run();
    EXPECT_TRUE(logs.contains("particles are drawn as plain squares"));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].blend, BlendMode::Additive);
    // 480 a second is 8 a frame: three frames, 24 quads of two triangles.
    EXPECT_EQ(first[0].indices.size(), 24u * 6);
    const auto second = run();
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(second[0].vertices.size(), first[0].vertices.size());
    for (size_t i = 0; i < first[0].vertices.size(); ++i)
        EXPECT_EQ(second[0].vertices[i].position, first[0].vertices[i].position);

    ParticleSystem* config = ParticleSystem::create(path);
    EXPECT_EQ(config->getConfig().maxParticles, 48);
    EXPECT_EQ(config->getConfig().gravity, Vec2(0, -320));
    EXPECT_FLOAT_EQ(config->getConfig().startColor.g, 0.95f);
}

TEST_F(ParticleSystemTest, MissingFileIsLoggedAndTheEmptySystemStillRemovesItself) {
    LogCapture logs;
    ParticleSystem* p = ParticleSystem::create("Particles/no_such.plist");
    // An unreadable file still yields a system, not null. It has nothing to emit, so it is
    // finished at once and one frame is enough to remove it.
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(logs.contains("cannot read the particle file Particles/no_such.plist"));
    p->setAutoRemoveOnFinish(true);
    layer_->addChild(p);
    frames(1);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

}  // namespace

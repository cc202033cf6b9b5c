/*
 * Drives the static calls through which the host platform starts the game, saves it and hands over
 * push ids, then checks the result in GameManager and in the files on disk. Tests that check
 * saving call ReleaseGame() to drop the manager, which separates what is in memory from what was
 * written. The last test runs a one-shot particle effect through ParticleManager instead.
 */
#include "Framework/ParticleManager.h"
#include "Platform/NativeEntryPoints.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

using NativeEntryPointsTest = FrameworkTest;

TEST_F(NativeEntryPointsTest, TheStartCallLoadsTheSaveFileAndTheSaveCallWritesIt) {
    GameManager::Instance()->GetGameDataFile()->GetGameData()->SetCoin(2024);
    NativeEntryPoints::SaveGameData();
    ReleaseGame();
    // With the manager gone, the coins read below can only come from the file. HasInstance() is
    // asked because Instance() would make a new manager.
    EXPECT_FALSE(GameManager::HasInstance());
    NativeEntryPoints::InitGame();  // whichever entry point comes first makes the one manager
    ASSERT_TRUE(GameManager::HasInstance());
    EXPECT_EQ(GameManager::Instance()->GetGameDataFile()->GetGameData()->GetCoin(), 2024);
}

// The id is kept in the manager either way; registering it needs a live title screen and otherwise
// leaves only a log line.
TEST_F(NativeEntryPointsTest, PushIdsReachTheManagerAndAreDroppedWithoutATitleScreen) {
    engine::LogCapture log;
    NativeEntryPoints::SetUserPushNotificationId("push-推送-1");
    EXPECT_EQ(GameManager::Instance()->GetUserPushNotificationId(), "push-推送-1");
    NativeEntryPoints::RegistDeviceRegistrationIdOnServer("push-推送-1");
    EXPECT_TRUE(log.contains("no title screen is live"));
    EXPECT_FALSE(log.contains("push-推送-1"));  // the id itself stays out of the log
}

TEST_F(NativeEntryPointsTest, TheSettingsStoreFollowsTheHostsDataDirectory) {
    engine::NativeHostTable table;
    std::string hostDir = dir_ + "/host-data";
    table.setString("GetInternalPrivateGameDataDirectory", [hostDir] { return hostDir; });
    engine::HostBridge::setBackend(&table);
    // The writable path and the settings instance set up so far are dropped, so both are worked
    // out again from the host's answer. The host names its directory without a final slash and the
    // engine adds it.
    engine::FileUtils::getInstance()->setWritablePath("");
    engine::UserDefault::destroyInstance();
    NativeEntryPoints::InitGame();
    NativeEntryPoints::SaveGameData();
    EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), hostDir + "/");
    EXPECT_FALSE(ReadFile(hostDir + "/gameData.dat").empty());
    EXPECT_FALSE(ReadFile(hostDir + "/settings.json").empty());  // beside the save file
    ReleaseGame();
    // The table is a local, so the bridge must let go of it before the test returns.
    engine::HostBridge::setBackend(nullptr);
}

TEST_F(NativeEntryPointsTest, AParticleEffectRunsOnceAndRemovesItself) {
    engine::Node* parent = engine::Node::create();
    RunScene(parent);
    engine::ParticleSystem* system = ParticleManager::Instance()->RunParticle(
        parent, "blockpot03.plist", engine::Vec2(100, 200));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getParent(), parent);
    EXPECT_EQ(system->getLocalZOrder(), ParticleManager::kParticleZOrder);
    EXPECT_EQ(system->getPosition(), engine::Vec2(100, 200));
    EXPECT_TRUE(system->isAutoRemoveOnFinish());
    EXPECT_GT(system->getConfig().duration, 0);  // read from Particles/blockpot03.plist
    // 600 frames give the effect time to run out and leave its parent.
    frames(60 * 10);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // Without a parent no effect is made and the result is null.
    EXPECT_EQ(ParticleManager::Instance()->RunParticle(nullptr, "bomb01.plist", {}), nullptr);
}

}  // namespace
}  // namespace framework_test

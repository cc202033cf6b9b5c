// The host's calls into the game from a thread of its own: handed to the engine thread, the
// save call returning once the file is written.
#include <atomic>
#include <string>
#include <thread>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Platform/NativeEntryPoints.h"
#include "engine/base/Log.h"
#include "platform/PlatformFixture.h"

namespace platform_test {
namespace {

using NativeExportsTest = PlatformTest;

TEST_F(NativeExportsTest, CallsFromAHostThreadRunOnTheEngineThread) {
    GameManager::Instance()->Init();
    GameDataFile* file = GameManager::Instance()->GetGameDataFile();
    file->GetGameData()->SetCoin(4321);
    engine::LogCapture log;

    std::atomic<bool> done{false};
    bool saved = false;
    std::string onDisk;
    std::thread host([&] {
        NativeEntryPoints::InitGame();  // started already, and no file yet: nothing changes
        NativeEntryPoints::SetUserPushNotificationId("push-推送-7");
        NativeEntryPoints::RegistDeviceRegistrationIdOnServer("push-推送-7");
        saved = NativeEntryPoints::SaveGameData();
        onDisk = ReadFile(DataPath("gameData.dat"));  // written by the time the call returns
        done = true;
    });
    RunUntil([&] { return done.load(); });
    host.join();

    EXPECT_TRUE(saved);
    EXPECT_EQ(onDisk, file->BuildFileText());
    EXPECT_NE(onDisk.find("4321"), std::string::npos);
    EXPECT_EQ(GameManager::Instance()->GetUserPushNotificationId(), "push-推送-7");
    EXPECT_TRUE(log.contains("no title screen is live"));
    EXPECT_FALSE(log.contains("push-推送-7"));
}

TEST_F(NativeExportsTest, ASaveBeforeTheStartCallLeavesThePlayersFileAlone) {
    GameManager::Instance()->Init();
    GameManager::Instance()->GetGameDataFile()->GetGameData()->SetCoin(77);
    ASSERT_TRUE(NativeEntryPoints::SaveGameData());
    const std::string before = ReadFile(DataPath("gameData.dat"));
    ASSERT_FALSE(before.empty());
    ReleaseGame();

    engine::LogCapture log;
    EXPECT_TRUE(NativeEntryPoints::SaveGameData());
    EXPECT_FALSE(GameManager::HasInstance());
    EXPECT_EQ(ReadFile(DataPath("gameData.dat")), before);
    EXPECT_TRUE(log.contains("nothing to save"));
}

}  // namespace
}  // namespace platform_test

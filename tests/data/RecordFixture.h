#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <vector>

#include "Data/LifeSystem.h"
#include "Data/MyInformation.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Data/ThemeData.h"
#include "Framework/GameManager.h"
#include "Framework/GameScreens.h"
#include "Framework/GameSingletons.h"
#include "Framework/GameStates.h"
#include "engine/base/Clock.h"
#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/EngineFixture.h"

namespace records_test {

/// A fresh data directory and settings store per test, on the virtual clock, with every game
/// singleton released afterwards. The clock starts where the game's tick in seconds is exactly
/// representable as a float, so the lives' timeline is exact to the second.
class RecordTest : public testing_support::EngineTest {
protected:
    /// Microseconds added to the engine fixture's start time (see the class comment).
    static constexpr int32_t kStartMicroseconds = 656000;

    void SetUp() override {
        EngineTest::SetUp();
        engine::Clock::useVirtualTime(testing_support::kTestStartTime, kStartMicroseconds);
        const char* root = std::getenv("TOVARO_ASSET_ROOT");
        shippedAssets_ = root ? root : "";
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tovaro-records-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        engine::FileUtils::getInstance()->setWritablePath(dir_ + "/data");
        engine::UserDefault::destroyInstance();
    }

    void TearDown() override {
        ReleaseGame();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath("");
        if (shippedAssets_.empty())
            unsetenv("TOVARO_ASSET_ROOT");
        else
            setenv("TOVARO_ASSET_ROOT", shippedAssets_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        EngineTest::TearDown();
    }

    /// Every singleton of the game gone, as when the program ends (nothing is saved here).
    static void ReleaseGame() {
        GameManager::ReleaseInstance();
        ReleaseGameSingletons();  // the manager released them too; a test may make them alone
    }

    /// Closes and reopens the game: singletons gone, the settings store read back from its file.
    void Restart() {
        ReleaseGame();
        engine::UserDefault::destroyInstance();
        GameManager::Instance()->Init();
    }

    /// Writes an asset of this test's own asset root (switched on by the first call).
    void WriteAsset(const std::string& name, const std::string& text) {
        std::string root = dir_ + "/assets";
        setenv("TOVARO_ASSET_ROOT", root.c_str(), 1);
        std::filesystem::path path = std::filesystem::path(root) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// The bytes of a file ("" when it is missing).
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    /// The data directory's path of `name`.
    std::string DataPath(const std::string& name) const { return dir_ + "/data/" + name; }

    std::string dir_;
    std::string shippedAssets_;
};

/// Screens that write down what the records ask of them, registered while they live (in place
/// of whatever was registered before, which comes back after).
class RecordedScreens : public GameScreens {
public:
    RecordedScreens() : previous_(GameScreens::Get()) { GameScreens::Register(this); }
    ~RecordedScreens() override {
        if (GameScreens::Get() == this) GameScreens::Register(previous_);
    }
    void UpdateMainMenuTopaz() override { calls.push_back("UpdateMainMenuTopaz"); }
    void UpdateMainMenuCoin() override { calls.push_back("UpdateMainMenuCoin"); }
    void UpdateMainMenuLevelGauge() override { calls.push_back("UpdateMainMenuLevelGauge"); }
    void RunLifeBarTimer() override { calls.push_back("RunLifeBarTimer"); }
    void StopLifeBarTime() override { calls.push_back("StopLifeBarTime"); }
    void ShowPlayQuestNoti(const std::string& title) override {
        calls.push_back("ShowPlayQuestNoti");
        notices.push_back(title);
    }
    /// How many times `call` was asked for.
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& made : calls)
            n += made == call;
        return n;
    }

    std::vector<std::string> calls;    ///< every call, oldest first
    std::vector<std::string> notices;  ///< the quest notices' titles, oldest first

private:
    GameScreens* previous_;
};

}  // namespace records_test

#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

using AssetManagerTest = FrameworkTest;

const char* const kSharedSheets[] = {
    "Images/ProducerLogo/Logo.plist",
    "Images/Equip/equip.plist",
    "Images/Block/block.plist",
    "Images/Enemy/enemy.plist",
    "Images/Play/play.plist",
    "Images/Leaderboard/leaderboard.plist",
    "Images/Quest/quest.plist",
    "Images/MyInformation/myinformation.plist",
    "Images/Block/BombAni/BombAni.plist",
    "Images/PushNewNoti/pushNewNoti.plist",
    "count_num.plist",
    "Images/EnemySpr/bird.plist",
    "Images/EnemySpr/fmonkey.plist",
    "Images/EnemySpr/fox.plist",
    "Images/EnemySpr/frog.plist",
    "Images/cake_cutin_new/cake_cutin_new.plist",
    "Images/cutin_new/cutin_new.plist",
    "Images/Effect/effects.plist",
    "Images/Effect/blockstand.plist",
    "Images/Effect/block_buff.plist",
    "Images/game_notice/game_notice.plist",
    "Images/Play/game_theme_bg.plist",
};
constexpr const char* kLogoSheet = "Animations/ProducerLogo/producerlogo.plist";

TEST_F(AssetManagerTest, TheLoadingScreenLoadsEverySharedSheetAndThePreloadedEffects) {
    engine::LogCapture log;
    GameManager::Instance()->Load();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSharedSheets)
        EXPECT_TRUE(frames->isSheetLoaded(sheet)) << sheet;
    EXPECT_FALSE(frames->isSheetLoaded(kLogoSheet));  // the logo screen's own
    EXPECT_FALSE(log.contains("cannot"));
    // What screens ask for by name is there.
    EXPECT_NE(frames->findSpriteFrame("popup_successtitle.png"), nullptr);
    EXPECT_NE(frames->findSpriteFrame("msgbox_bg.png"), nullptr);

    EXPECT_EQ(Calls("preloadEffect"),
              (std::vector<std::string>{"Audio/SFX/Play_combo_1.mp3", "Audio/SFX/Play_combo_2.mp3",
                                        "Audio/SFX/Play_combo_3.mp3", "Audio/SFX/Play_combo_4.mp3",
                                        "Audio/SFX/Play_cakeevent_cutin.mp3",
                                        "Audio/SFX/Play_cakeevent_risingedcake.mp3",
                                        "Audio/SFX/Play_volcano.mp3"}));
    EXPECT_EQ(Silent()->loadedEffects().size(), 7u);  // every one of them exists

    AssetManager::Instance()->LoadLogoAssets();
    EXPECT_TRUE(frames->isSheetLoaded(kLogoSheet));
    EXPECT_NE(frames->findSpriteFrame("logo0009.png"), nullptr);
}

TEST_F(AssetManagerTest, UnloadingDropsTheGamesEffectsInOrderAndKeepsTheSheets) {
    AssetManager::Instance()->LoadAssets();
    Silent()->clearCalls();
    AssetManager::Instance()->UnloadAssets();
    std::vector<std::string> expected;
    for (int i = 1; i <= 4; ++i)
        expected.push_back("Audio/SFX/Play_combo_" + std::to_string(i) + ".mp3");
    for (const char* name :
         {"ambience", "animal_angry", "animal_attack", "animal_eat", "animal_happy", "animal_idle",
          "box_fall_down", "center_box", "countdown", "game_over", "go", "highscore", "pulled_box",
          "pushed_box", "ready", "time_over"})
        expected.push_back(std::string("Audio/SFX/Play_") + name + ".mp3");
    for (int i = 1; i <= 4; ++i)
        expected.push_back("Audio/SFX/Play_upgrade_" + std::to_string(i) + ".mp3");
    for (const char* name : {"volcano", "cakeevent_cutin", "cakeevent_risingedcake"})
        expected.push_back(std::string("Audio/SFX/Play_") + name + ".mp3");
    for (const char* name : {"Icon_btn_select", "popup_close", "popup_open"})
        expected.push_back(std::string("Audio/SFX/Common/") + name + ".mp3");
    EXPECT_EQ(Calls("unloadEffect"), expected);
    EXPECT_TRUE(Silent()->loadedEffects().empty());
    for (const char* sheet : kSharedSheets)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSheetLoaded(sheet)) << sheet;
}

TEST_F(AssetManagerTest, ReleasingTheManagerUnloadsTheEffectsAndShutsTheAudioDown) {
    GameManager::Instance()->Load();
    GameManager::ReleaseInstance();
    EXPECT_EQ(Calls("unloadEffect").size(), 30u);
    EXPECT_EQ(Silent()->countCalls("end"), 1u);
}

}  // namespace
}  // namespace framework_test

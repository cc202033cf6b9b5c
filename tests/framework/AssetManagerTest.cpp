/*
 * Checks which sprite sheets and sound effects are loaded and unloaded, and which textures a real
 * renderer holds as the game moves between menus, play and message boxes. Sheets are looked up in
 * the sprite-frame cache, effects in the silent backend's ordered call record. The texture test is
 * different: it installs an offscreen renderer and walks one AssetManager through a fixed
 * sequence, comparing the uploaded set after each step.
 */
#include <functional>
#include <memory>
#include <string>

#include "engine/render/SdlRenderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "framework/FrameworkFixture.h"

namespace framework_test {
namespace {

using AssetManagerTest = FrameworkTest;

// Used for both loading and unloading: each of these must be loaded by the loading screen and must
// still be loaded after UnloadAssets. A new shared sheet is covered only once it is listed here.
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
    // The capture starts before Load so that messages logged while loading are seen by the check
    // below.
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

    // Whole lists are compared, so a changed order or an effect preloaded twice fails as well as a
    // missing one.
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
    // The expected list follows the order of the unload calls: 4 combo effects, 16 single ones, 4
    // upgrades, 3 for the volcano and cake events and 3 common ones, 30 in all. Adding an effect
    // changes this list and also the count in the release test at the end.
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
    // Unloading is requested for all 30 names although LoadAssets need not have preloaded each of
    // them; what matters here is that no effect remains loaded.
    EXPECT_TRUE(Silent()->loadedEffects().empty());
    for (const char* sheet : kSharedSheets)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSheetLoaded(sheet)) << sheet;
}

// Which shared pictures a drawing renderer holds: in play the play screen's sheets with only the
// two animals on screen (those that may come once a replacement is announced, until it is made)
// and the message boxes' sheet only while a box is open; the menus keep all of theirs.
TEST_F(AssetManagerTest, PlayHoldsTheAnimalsOnScreenAndTheBoxesSheetOnlyWhileABoxIsOpen) {
    std::unique_ptr<engine::SdlRenderer> sdl = engine::SdlRenderer::createOffscreen(8, 8);
    ASSERT_TRUE(sdl);
    // The director gets a plain pointer while the test keeps ownership, so it must be taken back
    // before the renderer is destroyed at the end of the test.
    Director()->setRenderer(sdl.get());
    AssetManager* assets = AssetManager::Instance();
    assets->LoadImages();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    auto sheet = [frames](const char* name) {
        return frames->textureOfSheet(std::string("Images/") + name + ".plist");
    };
    engine::Texture2D* bird = sheet("EnemySpr/bird");
    engine::Texture2D* frog = sheet("EnemySpr/frog");
    engine::Texture2D* fox = sheet("EnemySpr/fox");
    engine::Texture2D* monkey = sheet("EnemySpr/fmonkey");
    engine::Texture2D* equip = sheet("Equip/equip");
    engine::Texture2D* play = sheet("Play/play");
    ASSERT_TRUE(bird && frog && fox && monkey && equip && play);
    // bird, frog, fox, fox-monkey, the boxes' sheet, the play sheet
    const engine::Renderer* renderer = sdl.get();
    // Gives one digit per texture in the order bird, frog, fox, fox-monkey, boxes, play, with 1
    // for uploaded. For example, 011001 means that frog, fox and the play sheet are held.
    auto held = [&] {
        std::string out;
        for (engine::Texture2D* t : {bird, frog, fox, monkey, equip, play})
            out += renderer->hasUploaded(t) ? '1' : '0';
        return out;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* expected;
    };
    // The steps share one AssetManager and one renderer, so each expected value depends on all the
    // steps before it; inserting or moving a step means working out the later ones again. Toward
    // the end, ReleaseBoxImages drops the boxes' sheet during play (001111 to 001101) but leaves
    // it alone in the menus (111111).
    const Step steps[] = {
        {"the menus", [&] { assets->PrepareImages(AssetManager::kMenuSheets); }, "111111"},
        {"the play screen is made", [&] { assets->PrepareImages(AssetManager::kPlaySheets); },
         "111111"},
        {"its animals chosen",
         [&] {
             // Choosing the animals releases nothing while the play screen is still arriving. The
             // choice takes effect at the next step, where ReleaseImages drops bird and fox-monkey
             // along with the boxes' sheet.
             assets->ShowAnimals({fox, frog}, true);
         },
         "111111"},
        {"it has arrived", [&] { assets->ReleaseImages(AssetManager::kPlaySheets); }, "011001"},
        {"a replacement announced",
         [&] {
             // The announcement by itself leaves the set unchanged when the call returns; neither
             // candidate counts as uploaded yet.
             assets->ComingAnimals({bird, monkey});
         },
         "011001"},
        {"the newcomer shown",
         [&] {
             // Fox-monkey takes the place of fox. Passing true lets go of what is not on screen,
             // so fox goes and the candidate that was not chosen, bird, is not held either: 011001
             // becomes 010101.
             assets->ShowAnimals({monkey, frog}, true);
         },
         "010101"},
        {"another announced",
         [&] {
             // Fox was released one step earlier and may come back, so it is a candidate again
             // together with bird.
             assets->ComingAnimals({bird, fox});
         },
         "010101"},
        {"its newcomer, a third awaited",
         [&] {
             // With false nothing is dropped, because another replacement is still due: frog stays
             // although it has left the screen, and fox is held as a candidate, giving 111101.
             assets->ShowAnimals({monkey, bird}, false);
         },
         "111101"},
        {"the third made",
         [&] {
             // Passing true ends the wait. Bird and frog are dropped together and only fox and
             // fox-monkey remain beside the play sheet.
             assets->ShowAnimals({monkey, fox}, true);
         },
         "001101"},
        {"a box opens", [&] { assets->PrepareBoxImages(); }, "001111"},
        {"it closes", [&] { assets->ReleaseBoxImages(); }, "001101"},
        {"the result is coming", [&] { assets->ComingBoxImages(); }, "001101"},
        {"it shows", [&] { assets->PrepareBoxImages(); }, "001111"},
        {"back in the menus", [&] { assets->PrepareImages(AssetManager::kMenuSheets); }, "111111"},
        {"they have arrived", [&] { assets->ReleaseImages(AssetManager::kMenuSheets); }, "111111"},
        {"a box there closes", [&] { assets->ReleaseBoxImages(); }, "111111"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(held(), step.expected) << step.what;
    }
    // Detaches the renderer while it still exists; otherwise the director would be left with a
    // dangling pointer when the fixture tears down.
    Director()->setRenderer(nullptr);
}

TEST_F(AssetManagerTest, ReleasingTheManagerUnloadsTheEffectsAndShutsTheAudioDown) {
    GameManager::Instance()->Load();
    GameManager::ReleaseInstance();
    // The audio engine is still there after the manager is released, so its record can be read:
    // one unload per effect in the list above, then a single shutdown.
    EXPECT_EQ(Calls("unloadEffect").size(), 30u);
    EXPECT_EQ(Silent()->countCalls("end"), 1u);
}

}  // namespace
}  // namespace framework_test

/*
 * Runs the game manager together with what hangs off it: the records, the save file, the states
 * and their screens, the state dump and the message texts. Manager() fetches the one manager on
 * demand, so the first call in a test decides when the records are read. State changes go from the
 * manager through the state to whatever screens are registered, and are seen in the director's
 * running or pending scene, or in the captured log. The tests work on process-wide objects, so the
 * order of steps within a test and in the teardown matters.
 */
#include <json/json.h>

#include <filesystem>

#include <string>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/MessageTexts.h"
#include "Framework/UI/GameLayer.h"
#include "Framework/UI/MsgBox.h"
#include "Scenes/Intro/ProducerLogoLayer.h"
#include "Scenes/Play/PlayLayer.h"
#include "Scenes/ScreenTable.h"
#include "data/RecordFixture.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/core/Director.h"
#include "engine/host/HostBridge.h"
#include "engine/host/NativeHostTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MenuItem.h"

namespace records_test {
namespace {

// Also the order in which the loops below enter the states. ProducerLogoState has to stay first:
// the screen table test expects its screen to be the one that runs.
const char* const kStateNames[] = {"ProducerLogoState", "LoadingState", "IntroState", "TitleState",
                                   "MainMenuState",     "PlayState",    "PauseState", "ResumeState",
                                   "RestartState",      "GameOverState"};

// The manager with the screens registered as the application registers them.
class GameManagerTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        ScreenTable::Register();
    }
    // SetUp() in reverse: the game is released while its screens are still registered, and the
    // base fixture goes last.
    void TearDown() override {
        ReleaseGame();
        ScreenTable::Unregister();
        RecordTest::TearDown();
    }
    // Asks for the instance at each call instead of keeping a pointer, so it still works after a
    // test has released or restarted the game.
    GameManager* Manager() { return GameManager::Instance(); }
    engine::Director* Director() { return engine::Director::getInstance(); }
};

TEST_F(GameManagerTest, OneManagerWithItsRecordsReadAtOnce) {
    GameManager* manager = GameManager::Instance();
    EXPECT_EQ(GameManager::Instance(), manager);
    EXPECT_NE(manager->GetGameDataFile(), nullptr);
    EXPECT_NE(manager->GetItemInventory(), nullptr);
    EXPECT_NE(manager->GetGamePlatform(), nullptr);
    EXPECT_EQ(manager->GetGameState(), nullptr);
    EXPECT_EQ(manager->GetPlayLayer(), nullptr);
    EXPECT_EQ(manager->GetCurrentBGM(), "");
    EXPECT_FALSE(manager->GetIsKeyBackClicked());
    // The theme record was read (and written, on a first start) while the manager was built.
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasKey("theme0"));

    manager->SetCurrentBGM("bgm_play.mp3");
    manager->SetIsKeyBackClicked(true);
    manager->SetUserPushNotificationId("push-1");
    EXPECT_EQ(manager->GetCurrentBGM(), "bgm_play.mp3");
    EXPECT_TRUE(manager->GetIsKeyBackClicked());
    EXPECT_EQ(manager->GetUserPushNotificationId(), "push-1");

    GameManager::ReleaseInstance();
    // HasInstance() has to be asked here, as Instance() would build a new manager and hide the
    // release.
    EXPECT_FALSE(GameManager::HasInstance());
}

TEST_F(GameManagerTest, InitLoadsTheSaveFile) {
    // 4321 differs from the 1000 coins of a fresh record (see the state dump test), so after the
    // restart it can only have come from the file.
    Manager()->GetGameDataFile()->GetGameData()->SetCoin(4321);
    ASSERT_TRUE(Manager()->GetGameDataFile()->Save());
    Restart();
    EXPECT_EQ(Manager()->GetGameDataFile()->GetGameData()->GetCoin(), 4321);
    // The ten characters are the brace, the newline, the quoted word hash with its two quotes (6),
    // the colon and the opening quote of the value. The hash therefore has to be written as the
    // first member.
    EXPECT_EQ(ReadFile(DataPath("gameData.dat")).substr(0, 10), "{\n\"hash\":\"");
}

TEST_F(GameManagerTest, SaveDataThatCannotBeReadIsToldToThePlayerOnce) {
    // A folder where the save file belongs: there, and not readable as a file (an unreadable
    // file or data directory takes the same way; tests/data and tests/storage show those).
    ReleaseGame();
    // The game is released before this, so that the manager made next is the one that meets the
    // folder.
    std::filesystem::create_directories(DataPath("gameData.dat"));
    // No scene runs yet at the start call, nor are the shared sheets with the box's pictures
    // loaded: the box waits for both.
    GameManager* manager = Manager();
    manager->Init();
    // Init() keeps the reason as text instead of showing it, since there may be no scene yet to
    // show it in.
    EXPECT_NE(manager->GetStorageFailure().find("gameData.dat is a folder"), std::string::npos)
        << manager->GetStorageFailure();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(GameLayer::create());
    Director()->runWithScene(scene);
    // A scene with a GameLayer runs now, but Load() has not been called, so only one of the two
    // conditions holds and no box may open.
    frames(2);
    EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());
    // Meets the second condition; the frames after it give the waiting box its chance to open.
    manager->Load();
    frames(2);
    manager->Init();  // once per run, however often the start call comes
    frames(2);
    const std::vector<MsgBox*>& boxes = MsgBox::GetOpenBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->GetTag(), GameLayer::kStorageWarningMsgBoxTag);
    EXPECT_NE(boxes[0]->GetText().find("无法读取游戏存档"), std::string::npos);
    // Saving is refused as well, and the folder stays as it was: a failed read must not end in the
    // player's data being replaced.
    EXPECT_FALSE(manager->GetGameDataFile()->Save());
    EXPECT_TRUE(std::filesystem::is_directory(DataPath("gameData.dat")));

    // OK closes it, and the game goes on.
    boxes[0]->GetOkButton()->activate();
    // The box is looked for again only after a frame has run, and the director must not be left
    // paused once it is gone.
    frames(1);
    EXPECT_TRUE(MsgBox::GetOpenBoxes().empty());
    EXPECT_FALSE(Director()->isPaused());
}

TEST_F(GameManagerTest, ChangeStateToTheCurrentStateDoesNothing) {
    // With no scene running, the first screen would start at once and the pending scene checked
    // below would never show.
    Director()->runWithScene(engine::Scene::create());  // a scene to fade from
    Manager()->ChangeState(MainMenuState::Instance());
    EXPECT_EQ(Manager()->GetGameState(), MainMenuState::Instance());
    EXPECT_TRUE(Director()->hasPendingScene());  // the fade to the main menu
    // Lets the director take over the pending scene. Without this frame, the last check could not
    // tell the first change from the second.
    frames(1);
    ASSERT_FALSE(Director()->hasPendingScene());
    engine::LogCapture log;
    Manager()->ChangeState(MainMenuState::Instance());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(Director()->hasPendingScene());
}

// SetState() only stores the state, while ChangeState() also enters it. Entering would leave a
// trace for each name: the four play screen states log that no play screen is live, the others
// bring up a scene.
TEST_F(GameManagerTest, SetStateNeverRunsInit) {
    Manager();  // made first: the records it makes may log what the host lacks
    engine::LogCapture log;
    for (const char* name : kStateNames) {
        Manager()->SetState(GameStates::Find(name));
        EXPECT_STREQ(GameStates::NameOf(Manager()->GetGameState()), name);
    }
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(Director()->hasPendingScene());
}

TEST_F(GameManagerTest, EveryStateIsFoundByItsClassName) {
    for (const char* name : kStateNames) {
        GameState* state = GameStates::Find(name);
        ASSERT_NE(state, nullptr) << name;
        // Identity matters because ChangeState() has to recognise the current state when it is
        // asked for again.
        EXPECT_EQ(GameStates::Find(name), state) << name;  // one object per state
        EXPECT_STREQ(GameStates::NameOf(state), name);
    }
    // Only state names are known here, not screen names. An unknown name and a null state both
    // give null, so a caller must check before making a std::string of the result.
    EXPECT_EQ(GameStates::Find("PlayLayer"), nullptr);
    EXPECT_EQ(GameStates::Find(""), nullptr);
    EXPECT_EQ(GameStates::NameOf(nullptr), nullptr);
    EXPECT_EQ(GameStates::Find("PlayState"), PlayState::Instance());

    // A released state is created anew.
    PlayState::ReleaseInstance();
    // Asks only for an object, not for a different address, since a new object may be given the
    // memory of the released one.
    EXPECT_NE(GameStates::Find("PlayState"), nullptr);
}

// These four states act on a play screen that is already there. Without one they log a line and
// leave the scenes alone, and the manager still moves on to the next state.
TEST_F(GameManagerTest, PlayScreenStatesDriveTheLivePlayScreenOnly) {
    engine::LogCapture log;
    for (const char* name : {"PauseState", "ResumeState", "RestartState", "GameOverState"}) {
        Manager()->ChangeState(GameStates::Find(name));
        EXPECT_TRUE(log.contains(std::string(name) + ": no play screen is live")) << name;
    }
    EXPECT_FALSE(Director()->hasPendingScene());
}

TEST_F(GameManagerTest, EveryStateHasItsRowInTheScreenTable) {
    engine::LogCapture log;
    for (const char* name : kStateNames) {
        // Clears the current state, so that ChangeState() cannot take the next one for the current
        // one and skip entering it.
        Manager()->SetState(nullptr);
        Manager()->ChangeState(GameStates::Find(name));
    }
    EXPECT_FALSE(log.contains("no screen answers it"));
    // Having a row is not enough for these four: their screens must also exist. For other states
    // the log line about a screen not being built is not checked here.
    for (const char* screen : {"ProducerLogoLayer", "LoadingLayer", "IntroLayer", "TitleLayer"})
        EXPECT_FALSE(log.contains(std::string(screen) + " is not built yet")) << screen;
    // The first state's screen runs at once (the first scene needs no fade); the later ones fade.
    engine::Scene* shown = Director()->getRunningScene();
    // No frame runs in this test, so the scenes of the later states stay pending and the logo's
    // scene is still the running one.
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ProducerLogoLayer*>(shown->getChildren().front()), nullptr);
    EXPECT_TRUE(Director()->hasPendingScene());
}

TEST_F(GameManagerTest, EnteringAStateAsksTheRegisteredScreens) {
    // Stands in for the screen table and writes down each state it is asked to enter, in order.
    struct Entered : GameScreens {
        void EnterState(GameState* state) override {
            names += GameStates::NameOf(state) + std::string(" ");
        }
        std::string names;
    } screens;
    // The registered object lives on this test's stack, so it must be withdrawn before the test
    // ends; the later Register(nullptr) does that.
    GameScreens::Register(&screens);
    for (const char* name : {"TitleState", "PauseState", "ResumeState"})
        Manager()->ChangeState(GameStates::Find(name));
    // PlayState is missing from the expected names for two reasons: SetState() does not enter it,
    // and the ChangeState() that follows finds it already current.
    Manager()->SetState(PlayState::Instance());  // no Init()
    Manager()->ChangeState(PlayState::Instance());
    EXPECT_EQ(screens.names, "TitleState PauseState ResumeState ");

    // With nothing registered a state only says that nothing answers it.
    GameScreens::Register(nullptr);
    engine::LogCapture log;
    Manager()->ChangeState(MainMenuState::Instance());
    EXPECT_TRUE(log.contains("MainMenuState: no screen answers it"));
    EXPECT_FALSE(Director()->hasPendingScene());
}

TEST_F(GameManagerTest, ScreensFadeInHalfASecond) {
    engine::Scene* first = engine::Scene::create();
    GameStates::FadeToScene(first);  // nothing runs yet: the first scene starts at once
    EXPECT_EQ(Director()->getRunningScene(), first);

    engine::Scene* next = engine::Scene::create();
    GameStates::FadeToScene(next);
    // One frame makes the transition itself the running scene; it holds the new scene until the
    // fade is over.
    frames(1);
    auto* fade = dynamic_cast<engine::TransitionFade*>(Director()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getInScene(), next);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    // At 60 frames a second the fade takes 0.5 * 60 = 30 frames; 40 leave some room for the
    // handover to the new scene.
    frames(40);
    EXPECT_EQ(Director()->getRunningScene(), next);
}

TEST_F(GameManagerTest, TheStateDumpShowsTheRecords) {
    // The manager has to exist before collecting, because the sections for the records come and go
    // with it.
    Manager();
    Json::Value dump = engine::StateDump::collect();
    // Captures the dump by reference, so the same lambda reads the new dump after the variable is
    // assigned again. A path is split at its dots: a number picks an array element, and "length"
    // gives the array's size.
    auto at = [&](const char* path) { return engine::StateDump::lookup(dump, path); };
    EXPECT_EQ(at("gameData.coin").asInt64(), 1000);
    EXPECT_EQ(at("gameData.inventoryLock.3").asBool(), true);
    EXPECT_TRUE(at("settings.theme0").isString());
    EXPECT_EQ(at("player.level").asInt(), 1);
    EXPECT_EQ(at("player.exp").asInt(), 0);
    EXPECT_FALSE(at("player.levelUp").asBool());
    // With all five lives there is nothing to wait for, so the seconds to the next one are 0.
    EXPECT_EQ(at("lives.count").asInt(), 5);
    EXPECT_EQ(at("lives.secondsToNext").asDouble(), 0);
    EXPECT_EQ(at("quests.level").asInt(), 1);
    EXPECT_EQ(at("quests.items.length").asInt(), 15);
    EXPECT_EQ(at("quests.items.0.index").asInt(), 0);
    EXPECT_FALSE(at("quests.items.0.success").asBool());
    EXPECT_EQ(at("stats.BestScore").asInt64(), 0);
    EXPECT_EQ(at("inventory.count").asInt(), 0);
    EXPECT_EQ(at("inventory.slots.length").asInt(), 4);
    // An empty slot shows as -1. After the shield is added below, the same slot reads 0, so 0 must
    // not be taken for empty.
    EXPECT_EQ(at("inventory.slots.0").asInt(), -1);
    EXPECT_TRUE(at("state").isNull());

    // Changes show at the next dump.
    Manager()->ChangeState(MainMenuState::Instance());
    LifeSystem::Instance()->SubLifeCnt();
    // 100 seconds pass after the life is spent and 200 are left, which makes the wait for one life
    // 300 seconds.
    engine::Clock::advance(100);
    Item shield;
    shield.SetCode(ITEM_ASHIELD);
    Manager()->GetItemInventory()->AddItem(&shield);
    // Adds to the balance where SetCoin() replaces it: 1000 + 5 gives the 1005 expected below.
    Manager()->GetGameDataFile()->GetGameData()->AddCoin(5);
    dump = engine::StateDump::collect();
    EXPECT_EQ(at("state").asString(), "MainMenuState");
    EXPECT_EQ(at("lives.count").asInt(), 4);
    EXPECT_FLOAT_EQ(at("lives.secondsToNext").asFloat(), 200);
    EXPECT_EQ(at("inventory.count").asInt(), 1);
    EXPECT_EQ(at("inventory.slots.0").asInt(), 0);
    EXPECT_EQ(at("gameData.coin").asInt64(), 1005);
    EXPECT_TRUE(at("settings.lifeData").isString());

    // The sections go with the manager.
    GameManager::ReleaseInstance();
    dump = engine::StateDump::collect();
    EXPECT_FALSE(dump.isMember("gameData"));
    EXPECT_FALSE(dump.isMember("state"));
}

TEST_F(GameManagerTest, ReleasingTheManagerReleasesTheRecords) {
    Manager();
    // Nothing here asks for a save, yet 5 - 1 = 4 lives are read back by the new object, while the
    // quest level set next falls back to 1.
    LifeSystem::Instance()->SubLifeCnt();
    QuestManager::Instance()->SetCurLevel(3);  // not saved
    GameManager::ReleaseInstance();
    // Fresh objects read from the store: the unsaved level is gone, the saved life count not.
    EXPECT_EQ(QuestManager::Instance()->GetCurLevel(), 1);
    EXPECT_EQ(LifeSystem::Instance()->GetLifeCnt(), 4);
}

TEST_F(GameManagerTest, TheSaveFileLivesInTheDirectoryTheHostNames) {
    engine::NativeHostTable host;
    const std::string directory = dir_ + "/private";
    std::filesystem::create_directories(directory);
    // The lambdas refer to locals of this test and the bridge is given a plain pointer to the
    // table, so the backend is reset to null before the test ends.
    host.setString("GetInternalPrivateGameDataDirectory", [&] { return directory; });
    int hidden = 0;
    host.setVoid("HideWebView", [&] { ++hidden; });
    engine::HostBridge::setBackend(&host);
    // The path follows the host of the moment: the same manager gives another path further down,
    // once the backend is gone.
    EXPECT_EQ(Manager()->GetGameDataFile()->GetFilePath(), directory + "/gameData.dat");
    EXPECT_TRUE(Manager()->GetGameDataFile()->Save());
    EXPECT_FALSE(ReadFile(directory + "/gameData.dat").empty());
    // ReadFile() gives an empty string here, showing that the save went to the host's directory
    // alone.
    EXPECT_TRUE(ReadFile(DataPath("gameData.dat")).empty());
    Manager()->HideWebView();
    EXPECT_EQ(hidden, 1);
    engine::HostBridge::setBackend(nullptr);
    // Without the host's answer: the engine's data directory, which the host set.
    EXPECT_EQ(Manager()->GetGameDataFile()->GetFilePath(), DataPath("gameData.dat"));
}

TEST_F(GameManagerTest, TheSharedMessageTexts) {
    // 23 texts make 0 to 22 the valid indexes. 23 and -1 lie just outside and still give a string,
    // not null, so the result can be handed on without a check.
    EXPECT_EQ(MessageTexts::kCount, 23);
    EXPECT_STREQ(MessageTexts::Get(0), "购买成功");
    EXPECT_STREQ(MessageTexts::Get(3), "还需要%d个钻石。\n 是否购买？");
    EXPECT_STREQ(MessageTexts::Get(17), "你确定要退出吗？");
    EXPECT_STREQ(MessageTexts::Get(18), "网络出错！\n 请检查");
    EXPECT_STREQ(MessageTexts::Get(22), "修改昵称将花费100钻石。\n是否修改？");
    EXPECT_STREQ(MessageTexts::Get(23), "");
    EXPECT_STREQ(MessageTexts::Get(-1), "");
    char text[128];
    // The format comes from a table, so the compiler cannot match it to the arguments: diamonds
    // come first, then coins, both as int. In UTF-8 the result takes 16 * 3 + 6 = 54 bytes and a
    // terminator, well within the 128.
    std::snprintf(text, sizeof text, MessageTexts::Get(4), 10, 5000);
    EXPECT_STREQ(text, "使用10个钻石换取5000金币，你要兑换吗？");
}

}  // namespace
}  // namespace records_test

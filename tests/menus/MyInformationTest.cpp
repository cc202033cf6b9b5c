// The player information screen and its gallery: the statistics as the list shows them, the two
// tabs, the gallery's rows and its animal pop-up with the four actions of each animal.
#include "Framework/LayoutAnimationObject.h"
#include "Platform/GamePlatform.h"
#include "Platform/User.h"
#include "Scenes/Play/Enemy.h"
#include "Scenes/Play/EnemyStates.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/ui/MenuItem.h"
#include "menus/MenusFixture.h"

namespace menus_test {
namespace {

using MyInformationTest = MenusTest;

TEST_F(MyInformationTest, ThePlayTimeSplitsIntoHoursMinutesAndSeconds) {
    struct Case {
        int seconds, hours, minutes, rest;
    };
    for (Case c : {Case{3725, 1, 2, 5}, Case{59, 0, 0, 59}, Case{3600, 1, 0, 0}, Case{60, 0, 1, 0},
                   Case{0, 0, 0, 0}, Case{35999999, 9999, 59, 59}}) {
        int hours = -1, minutes = -1, rest = -1;
        MyInformationLayer::SplitPlayTime(c.seconds, &hours, &minutes, &rest);
        EXPECT_EQ(hours, c.hours) << c.seconds;
        EXPECT_EQ(minutes, c.minutes) << c.seconds;
        EXPECT_EQ(rest, c.rest) << c.seconds;
    }
}

TEST_F(MyInformationTest, TheListShowsThePlayerAndTheStatistics) {
    MyInformation* info = MyInformation::Instance();
    info->AddAllPlayTime(3725);
    info->SetBestScore(1234567);
    info->AddAllPlayGame(1000);
    info->AddUseItem_ArrayPlus(7);
    StartMenu();
    MyInformationLayer* screen = Open<MyInformationLayer>("menuItemMyInformation");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(menu_->GetCurrentMenu(), screen);
    EXPECT_EQ(Label("UserId"), "玩家");  // no nickname yet
    EXPECT_EQ(Label("BestScore"), "1,234,567");
    EXPECT_EQ(Label("AllPlayTime_H"), "1");
    EXPECT_EQ(Label("AllPlayTime_M"), "2");
    EXPECT_EQ(Label("AllPlayTime_S"), "5");
    EXPECT_EQ(Label("AllPlayGame"), "1,000");
    EXPECT_EQ(Label("UseItem_ArrayPlus"), "7");
    EXPECT_EQ(Label("UpgradeBlockLevel_4"), "0");
    for (const char* name : MyInformationLayer::kLabelNames)
        EXPECT_NE(screen->GetLabel(name), nullptr) << name << " is not bound";
    // The list starts at its top: the first row shows.
    engine::ScrollView* list = screen->GetScrollView();
    EXPECT_EQ(list->getContentOffset().y, list->minContainerOffset().y);
    EXPECT_TRUE(list->isNodeVisible(screen->GetLabel("UserId")));

    // With a nickname the list shows it, the next time the screen opens.
    GameManager::Instance()->GetGamePlatform()->GetUser()->SetNickname("小明");
    Press("menuItemHelp");
    EXPECT_EQ(Live<MyInformationLayer>(), nullptr);  // closed by the next bottom button
    Open<MyInformationLayer>("menuItemMyInformation");
    EXPECT_EQ(Label("UserId"), "小明");
}

TEST_F(MyInformationTest, TheGalleryIsMadeOnceAndTheShownTabDoesNothing) {
    StartMenu();
    MyInformationLayer* screen = Open<MyInformationLayer>("menuItemMyInformation");
    ASSERT_NE(screen, nullptr);
    Press("tabInfo");  // shown already
    EXPECT_EQ(screen->GetGallery(), nullptr);
    EXPECT_TRUE(screen->GetScrollView()->isVisible());

    Press("tabGallery");
    GalleryLayer* gallery = screen->GetGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_TRUE(gallery->isVisible());
    EXPECT_FALSE(screen->GetScrollView()->isVisible());
    EXPECT_NE(Find("galleryBg"), nullptr);
    Press("tabInfo");
    EXPECT_FALSE(gallery->isVisible());
    EXPECT_EQ(Find("galleryBg"), nullptr);
    EXPECT_TRUE(screen->GetScrollView()->isVisible());
    Press("tabGallery");
    EXPECT_EQ(screen->GetGallery(), gallery);  // the same one again
    EXPECT_TRUE(gallery->isVisible());
    EXPECT_EQ(gallery->GetTableView()->getNumberOfCells(), 1u);
}

TEST_F(MyInformationTest, AGalleryButtonWithoutATapOnItsRowOpensNothing) {
    StartMenu();
    Open<MyInformationLayer>("menuItemMyInformation");
    Press("tabGallery");
    auto* button = dynamic_cast<engine::MenuItem*>(Find(GalleryLayer::ButtonName(1)));
    ASSERT_NE(button, nullptr);
    button->activate();  // the button fires without the table seeing a tap
    EXPECT_EQ(Live<GalleryDisplayLayer>(), nullptr);

    // A finger dragged off the button scrolls the row instead: nothing either.
    engine::Node* node = Find(GalleryLayer::ButtonName(1));
    const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(50, 70));
    const engine::Vec2 pixel = Director()->convertToUI(at);
    Director()->queueTouchBegin(1, pixel.x, pixel.y);
    frames(1);
    for (int i = 1; i <= 4; ++i) {
        Director()->queueTouchMove(1, pixel.x, pixel.y - 12 * i);
        frames(1);
    }
    Director()->queueTouchEnd(1, pixel.x, pixel.y - 48);
    frames(2);
    EXPECT_EQ(Live<GalleryDisplayLayer>(), nullptr);
}

// Each of the four animals plays each of its four actions through its state machine, the
// action's button showing as the selected one, until the pop-up closes.
TEST_F(MyInformationTest, EachAnimalPlaysItsFourActions) {
    StartMenu();
    Open<MyInformationLayer>("menuItemMyInformation");
    Press("tabGallery");
    const char* buttons[] = {"menu_idle", "menu_attack", "menu_angry", "menu_happy"};
    State<Enemy>* states[] = {Enemy_Idle::Instance(), Enemy_Attack::Instance(),
                              Enemy_Angry::Instance(), Enemy_Happy::Instance()};
    const char* timelines[] = {"idle", "attack", "angry", "happy"};
    const char* names[] = {"待机", "攻击", "生气", "开心"};
    for (int animal = 0; animal < GalleryLayer::kAnimalCount; ++animal) {
        SCOPED_TRACE(animal);
        Press(GalleryLayer::ButtonName(animal));
        GalleryDisplayLayer* display = Live<GalleryDisplayLayer>();
        ASSERT_NE(display, nullptr);
        // Its backdrop covers the whole window, top bar included.
        EXPECT_EQ(display->convertToWorldSpace(engine::Vec2(0, 0)), engine::Vec2(0, 0));
        Enemy* enemy = display->GetEnemy();
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(enemy->GetKindName(), GalleryLayer::kAnimals[animal].kindName);
        EXPECT_EQ(enemy->GetEnemyColor(), GalleryLayer::kAnimals[animal].color);
        EXPECT_EQ(enemy->GetID(), GalleryDisplayLayer::kEnemyId);
        EXPECT_EQ(enemy->getTag(), GalleryDisplayLayer::kEnemyTag);
        EXPECT_EQ(display->GetAction(), GalleryDisplayLayer::kIdle);
        EXPECT_FALSE(Pressable("tabInfo"));  // the pop-up holds the screen below
        for (int action = 0; action < GalleryDisplayLayer::kActionCount; ++action) {
            // From the last action to the first one, so that each press changes the state.
            const int a = (action + 1) % GalleryDisplayLayer::kActionCount;
            Press(buttons[a]);
            EXPECT_TRUE(enemy->GetFSM()->IsInState(states[a])) << buttons[a];
            EXPECT_EQ(enemy->GetAnimationObject()->GetAnimationManager()->getRunningTimelineName(),
                      timelines[a]);
            for (int b = 0; b < GalleryDisplayLayer::kActionCount; ++b)
                EXPECT_EQ(Pressable(buttons[b]), b != a) << buttons[b];
            EXPECT_EQ(Label("actionLabel"),
                      std::string(GalleryLayer::kAnimals[animal].displayName) + " · " + names[a]);
        }
        // The action repeats: when its timeline ends the state is entered again.
        frames(180);
        EXPECT_TRUE(enemy->GetFSM()->IsInState(states[0]));
        EXPECT_EQ(enemy->GetAnimationObject()->GetAnimationManager()->getRunningTimelineName(),
                  "idle");
        Press("menu_close");
        frames(1);
        EXPECT_EQ(Live<GalleryDisplayLayer>(), nullptr);
        EXPECT_TRUE(Pressable("tabInfo"));
    }
}

}  // namespace
}  // namespace menus_test

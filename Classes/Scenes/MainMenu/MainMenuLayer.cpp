/*
 * Runs the main menu scene: it shows the coin, gem and level figures and keeps one sub-screen at a
 * time in view, switched by the bottom buttons. Entering loads the layouts, fills the top bar,
 * registers the menu with the game manager and pushes the equip screen. A bottom press closes the
 * current sub-screen and pushes the next, except that the leaderboard first needs a network
 * connection and a nickname. Without a local nickname the server is asked, and an empty answer
 * opens the nickname screen, which comes back through LeaderboardFunc when it is done. Leaving
 * unregisters the menu, and DumpSection reports the state of whichever screens are registered at
 * that moment.
 */
#include "Scenes/MainMenu/MainMenuLayer.h"

#include <algorithm>
#include <vector>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestManager.h"
#include "Framework/GameManager.h"
#include "Framework/MessageTexts.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/Gauge.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Platform/Network.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "Scenes/Equip/EquipLayer.h"
#include "Scenes/LifeSystem/LifeSystemLayer.h"
#include "Scenes/MainMenu/SubScreens.h"
#include "Scenes/Shop/ShopLayer.h"
#include "Scenes/Shop/ShopListLayer.h"
#include "engine/base/Log.h"
#include "engine/base/StateDump.h"
#include "engine/base/TypeName.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// The bottom buttons' member names, in index order.
constexpr const char* kBottomNames[MainMenuLayer::kBottomButtonCount] = {
    "menuItemHome", "menuItemLeaderboard", "menuItemMyInformation", "menuItemOption",
    "menuItemHelp"};

// Shared by goRanking, which schedules under this key, and DumpSection, which asks whether that
// call is still waiting.
constexpr const char* kRankingKey = "goRanking";
constexpr const char* kDumpKey = "hub";
// WebServiceCallback drops an answer with any other tag, so this must equal the tag the nickname
// request is sent with.
constexpr const char* kNicknameTag = "getGamePlatformNicknameWithUuid";

// Set by the result screen's leaderboard button while no main menu is live (the play screen is
// still fading out); the next main menu to arrive opens the leaderboard and clears it.
bool gRankingOnArrival = false;

GameData* Data() {
    return GameManager::Instance()->GetGameDataFile()->GetGameData();
}

GamePlatforms::User* PlatformUser() {
    return GameManager::Instance()->GetGamePlatform()->GetUser();
}

}  // namespace

MainMenuLayer::MainMenuLayer() = default;

// Repeats the clean-up of onExit for a menu destroyed while still registered. The comparison with
// this keeps an old menu from unregistering a newer one that has already taken its place.
MainMenuLayer::~MainMenuLayer() {
    if (GameManager::HasInstance() && GameManager::Instance()->GetMainMenuLayer() == this) {
        GameManager::Instance()->SetMainMenuLayer(nullptr);
        engine::StateDump::removeSection(kDumpKey);
    }
}

// Gives null for an index outside the row, and also for a button the layout has not bound.
engine::MenuItem* MainMenuLayer::GetBottomButton(int index) const {
    return index >= 0 && index < kBottomButtonCount ? bottomButtons_[index].get() : nullptr;
}

// ---- entering and leaving --------------------------------------------------------------------

void MainMenuLayer::onEnter() {
    GameLayer::onEnter();
    GameManager* manager = GameManager::Instance();
    // On a false result nothing is built again. The menu only registers itself and its dump
    // section, which onExit had withdrawn if the menu was on stage before.
    if (!LoadLayout(this)) {
        manager->SetMainMenuLayer(this);
        engine::StateDump::setSection(kDumpKey, &MainMenuLayer::DumpSection);
        return;
    }
    // Both layouts are read before the figures are written, because the labels reach this object
    // through onAssignMemberVariable and the update methods skip a label that is still null.
    AddLayout(this, kMenuLayoutFile);
    UpdateTopaz();
    UpdateCoin();
    factory_ = std::make_unique<GameObjectFactory>();
    levelGauge_ = factory_->CreateGauge(
        0, engine::Sprite::createWithSpriteFrameName("lv_gauge_bg.png"),
        engine::Sprite::createWithSpriteFrameName("lv_gauge_bar02.png"), GAUGE_LEFT_TO_RIGHT);
    levelGauge_->setPosition(kGaugeX, kGaugeY);
    levelGauge_->setName("levelGauge");
    addChild(levelGauge_);
    // Has to follow the creation of the gauge, since UpdateLevelGauge leaves a missing gauge alone
    // and the bar would keep its initial fill.
    UpdateLevelGauge();

    manager->SetCurrentBGM(kMusic);
    SoundManager::Instance()->PlayBackgroundMusic(kMusic, true);
    // Registration comes before PushEquip, so the menu can already be found through the manager
    // when its first sub-screen is added.
    manager->SetMainMenuLayer(this);
    engine::StateDump::setSection(kDumpKey, &MainMenuLayer::DumpSection);
    PushEquip();
    // The flag is cleared before use, so one request from the result screen opens the leaderboard
    // on one arrival and not on later ones.
    if (gRankingOnArrival) {
        gRankingOnArrival = false;
        goRanking();
    }
}

void MainMenuLayer::onExit() {
    GameLayer::onExit();
    if (GameManager::HasInstance() && GameManager::Instance()->GetMainMenuLayer() == this) {
        GameManager::Instance()->SetMainMenuLayer(nullptr);
        engine::StateDump::removeSection(kDumpKey);
    }
}

// ---- sub-screens -------------------------------------------------------------------------------

void MainMenuLayer::Push(GameLayer* screen) {
    if (screen != nullptr) addChild(screen);
}

// Asks the sub-screen to close itself and does not touch currentMenu_ here; without an open
// sub-screen it does nothing.
void MainMenuLayer::CloseCurrentMenu() {
    if (currentMenu_ != nullptr) currentMenu_->Close();
}

void MainMenuLayer::PushEquip() {
    Push(EquipLayer::create());
}

void MainMenuLayer::PushLeaderboard() {
    Push(SubScreens::CreateLeaderboard());
}

void MainMenuLayer::PushMyInfo() {
    Push(SubScreens::CreateMyInformation());
}

void MainMenuLayer::PushOption() {
    Push(SubScreens::CreateOption());
}

// Opening help counts towards a quest, which is reported with the value 1 before the screen is
// created.
void MainMenuLayer::PushHelp() {
    std::vector<int> values{1};
    QuestManager::Instance()->CheckQuest(THEME0, kHelpQuest, values);
    Push(SubScreens::CreateHelp());
}

// Reuses the shop registered with the manager if there is one, so a second press only changes its
// tab and does not stack another shop on the menu.
void MainMenuLayer::PushShop(int tab) {
    SoundManager::PlayEffectClick();
    ShopLayer* shop = GameManager::Instance()->GetShopLayer();
    if (shop == nullptr) {
        shop = ShopLayer::create();
        addChild(shop, kShopZOrder, kShopTag);
    }
    shop->addTableView(tab);
}

// ---- buttons -----------------------------------------------------------------------------------

void MainMenuLayer::onMenuItemClicked(engine::Ref* sender) {
    if (!bottomMenuEnabled_) return;
    SoundManager::PlayEffectClick();
    auto* button = dynamic_cast<engine::Node*>(sender);
    const int tag = button != nullptr ? button->getTag() : -1;
    // The leaderboard button is left alone here because its screen may not open, for want of a
    // connection or a nickname. LeaderboardFunc marks it once the screen is certain to open.
    if (tag != kLeaderboard) SetBottomMenuEnabled(tag);
    if (currentMenu_ != nullptr) {
        // Returns before CloseCurrentMenu, so the present sub-screen stays if the leaderboard
        // cannot open; LeaderboardFunc closes it when it can.
        if (tag == kLeaderboard) {
            LeaderboardFunc(nullptr);
            return;
        }
        CloseCurrentMenu();
    }
    // The tags set in the layout must match these indices. An unknown tag, or -1 for a sender that
    // is no node, pushes nothing.
    switch (tag) {
        case kHome:
            PushEquip();
            break;
        case kLeaderboard:
            LeaderboardFunc(nullptr);
            break;
        case kMyInformation:
            PushMyInfo();
            break;
        case kOption:
            PushOption();
            break;
        case kHelp:
            PushHelp();
            break;
        default:
            break;
    }
}

void MainMenuLayer::onMenuShopClicked(engine::Ref* sender) {
    if (!bottomMenuEnabled_) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    // The button's tag in the layout is the shop tab to open, with tab 1 for a sender that is not
    // a node.
    PushShop(button != nullptr ? button->getTag() : 1);
}

// Greys out the selected button so the open screen cannot be pushed twice, and enables the others.
// With five buttons, 3 disables only index 3, while 5 or -1 matches no index and enables the whole
// row.
void MainMenuLayer::SetBottomMenuEnabled(int selected) {
    for (int i = 0; i < kBottomButtonCount; ++i)
        if (bottomButtons_[i])
            bottomButtons_[i]->setEnabled(selected >= kBottomButtonCount || i != selected);
}

void MainMenuLayer::SetHomeMenuEnabled() {
    if (bottomButtons_[kHome]) bottomButtons_[kHome]->setEnabled(true);
}

// Leaves the home button out, as the loop starts at kLeaderboard; SetHomeMenuEnabled covers that
// one. Enabling also lifts the mark of a selected button, so a caller that wants it must call
// SetBottomMenuEnabled afterwards.
void MainMenuLayer::SetMenuEnabled(bool enabled) {
    for (int i = kLeaderboard; i < kBottomButtonCount; ++i)
        if (bottomButtons_[i]) bottomButtons_[i]->setEnabled(enabled);
    if (menuCoin_) menuCoin_->setEnabled(enabled);
    menuEnabled_ = enabled;
    bottomMenuEnabled_ = enabled;
}

// ---- the top bar
// ---------------------------------------------------------------------------------

void MainMenuLayer::UpdateTopaz() {
    if (topazLabel_) topazLabel_->setString(Utility::AddComma(Data()->GetTopaz()));
}

void MainMenuLayer::UpdateCoin() {
    if (coinLabel_) coinLabel_->setString(Utility::AddComma(Data()->GetCoin()));
}

void MainMenuLayer::UpdateLevelGauge() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    if (levelLabel_) levelLabel_->setString(player->GetPlayerLevelText());
    // The record's ratio passes 100 % when the experience is above this level's threshold but
    // below the next level's: the bar stays full.
    if (levelGauge_)
        levelGauge_->SetPercentage(std::clamp(player->GetPlayerGuageExp(), 0.0f, 100.0f));
}

// ---- the leaderboard ---------------------------------------------------------------------------

void MainMenuLayer::LeaderboardFunc(GameLayer* login) {
    if (login != nullptr) {
        // A nickname screen opened over the options screen has removed itself by now and has no
        // parent, so only a direct child is removed here.
        if (login->getParent() == this) {
            login->retain();  // alive until the frame ends: it may be finishing in its own handler
            login->autorelease();
            removeChild(login, true);
        }
        bottomMenuEnabled_ = true;
    }
    // Tested before anything is closed or greyed out, so a failed attempt leaves the current
    // sub-screen and its button as they were.
    if (!Network::IsNetworkConnection()) {
        MsgBox* box = MsgBox::create();
        box->SetTag(kNetworkErrorBox);
        box->Init(MSGBOX_OK, MessageTexts::Get(kNetworkErrorBox), "", this, true, nullptr);
        return;
    }
    GamePlatforms::User* user = PlatformUser();
    if (!user->GetNickname().empty()) {
        SetBottomMenuEnabled(kLeaderboard);
        CloseCurrentMenu();
        PushLeaderboard();
        return;
    }
    const std::string baseUrl = ServerBaseUrl::Get();
    const ServerEndpoint get = ServerApi::GetNicknameWithUuid(user->GetUuid());
    engine::log("----------------- GET:%s/users/api/%s/", baseUrl.c_str(), get.method.c_str());
    // The answer arrives later in WebServiceCallback; until then the current sub-screen stays
    // open.
    webService_.InvokeMethod(baseUrl, get.api, get.method, get.tag, this,
                             WebService::Handler(&MainMenuLayer::WebServiceCallback));
}

void MainMenuLayer::WebServiceCallback(engine::HttpClient* /*client*/,
                                       engine::HttpResponse* response) {
    WebService::Answer answer;
    // An unreadable answer is dropped without a message, and the player can press the button
    // again.
    if (!WebService::ReadAnswer(response, &answer)) return;
    if (answer.tag != kNicknameTag) return;
    engine::log("-----getGamePlatformNicknameWithUuid responseData : %s", answer.body.c_str());
    if (getParent() == nullptr) return;  // the menu has gone meanwhile
    if (!answer.body.empty()) {
        PlatformUser()->SetNickname(answer.body);  // the next press opens the leaderboard
        return;
    }
    // An empty body means the server holds no nickname for this user, so the player is asked to
    // enter one.
    Push(SubScreens::CreateLogin());
}

void MainMenuLayer::goRanking() {
    // Only the flag is lowered: the buttons keep their look, but onMenuItemClicked and
    // onMenuShopClicked ignore presses until the delayed call raises it again.
    bottomMenuEnabled_ = false;
    scheduleOnce(
        [this](float) {
            bottomMenuEnabled_ = true;
            LeaderboardFunc(nullptr);
        },
        kRankingKey, kRankingDelay);
}

// Acts at once on a live menu; otherwise the wish is kept in gRankingOnArrival for the next
// onEnter.
void MainMenuLayer::GoRankingOnArrival() {
    if (GameManager::HasInstance()) {
        if (MainMenuLayer* menu = GameManager::Instance()->GetMainMenuLayer()) {
            menu->goRanking();
            return;
        }
    }
    gRankingOnArrival = true;
}

// ---- the state dump
// ------------------------------------------------------------------------------

Json::Value MainMenuLayer::DumpSection() {
    GameManager* manager = GameManager::Instance();
    Json::Value section(Json::objectValue);
    Json::Value& menu = section["mainMenu"] = Json::Value();
    if (MainMenuLayer* live = manager->GetMainMenuLayer()) {
        menu = Json::Value(Json::objectValue);
        menu["currentMenu"] = live->currentMenu_ != nullptr
                                  ? Json::Value(engine::typeNameOf(*live->currentMenu_))
                                  : Json::Value();
        menu["menuEnabled"] = live->menuEnabled_;
        menu["bottomMenuEnabled"] = live->bottomMenuEnabled_;
        menu["gauge"] = live->levelGauge_ != nullptr ? live->levelGauge_->GetPercentage() : 0.0f;
        menu["rankingScheduled"] = live->isScheduled(kRankingKey);
    }
    Json::Value& equip = section["equip"] = Json::Value();
    if (EquipLayer* live = manager->GetEquipLayer()) {
        equip = Json::Value(Json::objectValue);
        equip["usableSlots"] = live->GetUsableSlots();
        equip["gameStarted"] = live->IsGameStarted();
        equip["questBadge"] = live->IsNewNotiShown(EquipLayer::kQuestBadge);
        equip["giftBadge"] = live->IsNewNotiShown(EquipLayer::kGiftBadge);
        equip["refundable"] = static_cast<Json::Int64>(live->GetRefundableCoins());
    }
    Json::Value& bar = section["lifeBar"] = Json::Value();
    if (LifeSystemLayer* live = manager->GetLifeSystemLayer()) {
        bar = Json::Value(Json::objectValue);
        bar["ticking"] = live->IsTicking();
    }
    Json::Value& shop = section["shop"] = Json::Value();
    if (ShopLayer* live = manager->GetShopLayer()) {
        shop = Json::Value(Json::objectValue);
        shop["tab"] = live->GetTab();
        ShopListLayer* list = manager->GetShopListLayer();
        // The list is registered apart from the shop, so it can be absent while the shop is open;
        // -1 then stands for no row.
        shop["selectedRow"] = list != nullptr ? list->GetSelectedRow() : -1;
    }
    return section;
}

// ---- layout binding ----------------------------------------------------------------------------

engine::MenuCallback MainMenuLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                              const char* selectorName) {
    // The layout's name for the shop selector differs from the method's name, and it is the string
    // that has to match the layout file.
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemClicked", &MainMenuLayer::onMenuItemClicked},
                            {"onMenuItemShopClicked", &MainMenuLayer::onMenuShopClicked}});
}

bool MainMenuLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                           engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "darkLayer", engine::LayerColor*, darkLayer_);
    ENGINE_BIND_MEMBER(this, "menu", engine::Menu*, menu_);
    ENGINE_BIND_MEMBER(this, "menuBottom", engine::Menu*, menuBottom_);
    ENGINE_BIND_MEMBER(this, "menu_coin", engine::MenuItem*, menuCoin_);
    ENGINE_BIND_MEMBER(this, "topazLabel", engine::LabelBMFont*, topazLabel_);
    ENGINE_BIND_MEMBER(this, "coinLabel", engine::LabelBMFont*, coinLabel_);
    ENGINE_BIND_MEMBER(this, "levelLabel", engine::LabelBMFont*, levelLabel_);
    // The array index comes from the position in kBottomNames, so that order must agree with the
    // button constants used by SetBottomMenuEnabled.
    for (int i = 0; i < kBottomButtonCount; ++i)
        ENGINE_BIND_MEMBER(this, kBottomNames[i], engine::MenuItem*, bottomButtons_[i]);
    return false;
}

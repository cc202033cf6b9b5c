/*
 * Shows the player's own line above a table of leaderboard entries that come from the server.
 * Entering the stage takes the shared score list and sends two requests, both answered in
 * WebServiceCallback: "getScore" fills the player's own score, "getScores" the entries, after
 * which the table is built or reloaded and the player's line set. The entries live in the
 * platform's leaderboard and not in this layer, so the callback and the table's methods check
 * OwnsList before they use them.
 */
#include "Scenes/Leaderboard/LeaderboardLayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Data/MyInformation.h"
#include "Data/QuestManager.h"
#include "Data/ThemeData.h"
#include "Framework/GameManager.h"
#include "Framework/OnlineLists.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/DisplayText.h"
#include "Framework/UI/ListTable.h"
#include "Framework/UI/ScreenNotice.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Platform/Leaderboard.h"
#include "Platform/Network.h"
#include "Platform/Score.h"
#include "Platform/ServerApi.h"
#include "Platform/ServerBaseUrl.h"
#include "Platform/User.h"
#include "Scenes/Leaderboard/LeaderboardTableViewCell.h"
#include "Scenes/MainMenu/MainMenuLayer.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/net/HttpResponse.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

// The player's line above the table (points).
constexpr float kMyLineX = 95, kMyLineY = 690;
constexpr float kMyNicknameX = 230, kMyNicknameY = 748;
constexpr float kMyNicknameWidth = 400, kMyNicknameHeight = 50;
// The width applies before the scale: 300 points at 0.8 come out as 240 on the screen.
constexpr float kMyScoreX = 315, kMyScoreY = 725, kMyScoreWidth = 300, kMyScoreScale = 0.8f;
// The text is aligned right in a box from x 295 to 595, so its right edge stays put however many
// digits the rank has.
constexpr float kMyRankX = 295, kMyRankY = 703, kMyRankWidth = 300, kMyRankHeight = 40;
constexpr float kMyNicknameFontSize = 30, kMyRankFontSize = 25;
constexpr const char* kFont = "Helvetica";
// The notices and the player's line go above the layout.
constexpr int kOverlayZOrder = 10;

GamePlatform* Platform() {
    return GameManager::Instance()->GetGamePlatform();
}

// Null without a game manager; the callers test the result, so the screen can open and close
// without a main menu.
MainMenuLayer* MainMenu() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetMainMenuLayer() : nullptr;
}

}  // namespace

LeaderboardLayer::LeaderboardLayer() : baseUrl_(ServerBaseUrl::Get()) {}

// Something else may still hold the table, so its pointers back to this layer are cleared. The
// list is given back here and not in onExit, so leaving the stage alone does not end the
// ownership.
LeaderboardLayer::~LeaderboardLayer() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    OnlineLists::Release(OnlineLists::kLeaderboardScores, this);
}

// False once the list has passed to another owner: its entries are then no longer this screen's to
// fill or to show.
bool LeaderboardLayer::OwnsList() const {
    return OnlineLists::Owns(OnlineLists::kLeaderboardScores, this);
}

// The main menu learns of this screen before the layout is loaded, so Close finds it registered
// even when the layout fails.
void LeaderboardLayer::onEnter() {
    GameLayer::onEnter();
    if (MainMenuLayer* menu = MainMenu()) menu->SetCurrentMenu(this);
    if (!LoadLayout(this)) return;
    OnlineLists::Take(OnlineLists::kLeaderboardScores, this);  // each opening starts empty
    // Offline no request goes out and no table is built; the notice is all that is added. The list
    // has been taken by then, so entries of an earlier opening are not left standing.
    if (!Network::IsNetworkConnection()) {
        engine::log("--------non network to getScore ---------");
        addChild(ScreenNotice::Create(ScreenNotice::kOfflineText, "offlineLabel"), kOverlayZOrder);
        return;
    }
    connectingLabel_ = ScreenNotice::Create(ScreenNotice::kConnectingText, "connectingLabel");
    addChild(connectingLabel_, kOverlayZOrder);
    RequestScores();
}

// Both requests share one callback, in which the tag of the answer tells them apart.
void LeaderboardLayer::RequestScores() {
    GamePlatform* platform = Platform();
    ServerEndpoint getScore = ServerApi::GetScore(platform->GetScore()->GetLeaderboardName(),
                                                  platform->GetUser()->GetUuid());
    engine::log("----------------- GET: %s/scores/api/%s/", baseUrl_.c_str(),
                getScore.method.c_str());
    webService_.InvokeMethod(baseUrl_, getScore.api, getScore.method, getScore.tag, this,
                             WebService::Handler(&LeaderboardLayer::WebServiceCallback));
    platform->GetLeaderboard()->LoadScores(
        this, WebService::Handler(&LeaderboardLayer::WebServiceCallback));
}

// A screen left before an answer came still has its connecting notice up; when the notice is gone
// already, the call does nothing.
void LeaderboardLayer::onExit() {
    GameLayer::onExit();
    RemoveConnectingLabel();
}

void LeaderboardLayer::RemoveConnectingLabel() {
    if (connectingLabel_ == nullptr) return;
    connectingLabel_->removeFromParentAndCleanup(true);
    connectingLabel_ = nullptr;
}

void LeaderboardLayer::WebServiceCallback(engine::HttpClient* /*client*/,
                                          engine::HttpResponse* response) {
    WebService::Answer answer;
    if (!WebService::ReadAnswer(response, &answer)) return;  // the connecting label stays
    GamePlatform* platform = Platform();
    // The player's own score is not part of the shared list, so it is read without asking who owns
    // that.
    if (answer.tag == "getScore") {
        engine::log("------------- getScore - responseData : %s", answer.body.c_str());
        WebService::LoadJsonObject(answer.body, platform->GetScore());
    } else if (answer.tag == "getScores") {
        engine::log("------------- getScores responseData : %s", answer.body.c_str());
        if (!OwnsList()) {
            engine::log(
                "LeaderboardLayer: a leaderboard closed before its answer came; the "
                "entries are dropped");
            RemoveConnectingLabel();
            return;
        }
        GamePlatforms::Leaderboard* board = platform->GetLeaderboard();
        // The size before the read marks where the new entries begin: with 20 before and 30 after,
        // the loop logs 20 to 29.
        const size_t before = board->GetScores().size();
        board->ReadScores(answer.body);
        for (size_t i = before; i < board->GetScores().size(); ++i)
            engine::log("response username = %s", board->GetScores()[i]->GetUserNickname().c_str());
        SetLeaderboardList();
    } else {
        // An answer that belongs to neither request leaves the connecting notice up.
        return;
    }
    RemoveConnectingLabel();
}

// Must follow the reading of the entries, since a table that is added or reloaded asks this layer
// for its cell count and cells. The first answer builds the table, a later one reloads it.
void LeaderboardLayer::SetLeaderboardList() {
    if (tableView_) {
        tableView_->reloadData();
    } else {
        // Without a "listLeaderboard" node in the layout the table hangs on this layer, at the
        // same offset.
        engine::Node* parent =
            listLeaderboard_ ? listLeaderboard_.get() : static_cast<engine::Node*>(this);
        tableView_ = ListTable::Add(parent, this, this, engine::Size(kTableWidth, kTableHeight),
                                    engine::Vec2(kTableX, kTableY), "leaderboardTable");
    }
    SetMyRanking();
}

// Does two jobs: the local best score and the rank quest are brought up to date on each call,
// while the player's line is built only on the first.
void LeaderboardLayer::SetMyRanking() {
    GamePlatform* platform = Platform();
    const GamePlatforms::Score* mine = platform->GetScore();
    const long long score = mine->GetScore();
    const int rank = mine->GetRank();
    // The server's best counts as the local best too, but never beyond what the statistics hold.
    MyInformation* info = MyInformation::Instance();
    const long long best = std::min(score, MyInformation::kBestScoreCap);
    if (best < score)
        engine::log(
            "LeaderboardLayer: the server's score %lld passes the best score's cap; the "
            "local best is raised to %lld at most",
            score, best);
    // The local best only rises here. With a cap above both numbers and a local best of 5000, a
    // server score of 8000 raises it to 8000 and one of 3000 changes nothing.
    if (best > info->GetBestScore()) info->SetBestScore(best);

    // The quest check gets the fixed value 1, whatever the player's rank is.
    std::vector<int> values{1};
    QuestManager::Instance()->CheckQuest(THEME0, kRankQuest, values);

    // A reload must not stack a second set of labels on the first, so later calls end here.
    if (myRankingShown_) return;
    myRankingShown_ = true;
    // The strip is added before the texts: they share its z-order, and among equals the later
    // child is drawn on top.
    engine::Sprite* line = engine::Sprite::createWithSpriteFrameName("cell_03.png");
    line->setAnchorPoint(engine::Vec2(0, 0));
    line->setPosition(kMyLineX, kMyLineY);
    line->setName("myLine");
    addChild(line, kOverlayZOrder);

    // OneLine gets the same font, size and width as the label. The two have to agree, or a text
    // measured as one line could wrap or be cut in the label's box.
    engine::LabelTTF* nickname = engine::LabelTTF::create(
        DisplayText::OneLine(platform->GetUser()->GetNickname(), kFont, kMyNicknameFontSize,
                             kMyNicknameWidth),
        kFont, kMyNicknameFontSize, engine::Size(kMyNicknameWidth, kMyNicknameHeight),
        engine::TextHAlignment::Left, engine::TextVAlignment::Center);
    nickname->setAnchorPoint(engine::Vec2(0, 0));
    nickname->setPosition(kMyNicknameX, kMyNicknameY);
    nickname->setName("myNickname");
    addChild(nickname, kOverlayZOrder);

    engine::LabelBMFont* scoreLabel = engine::LabelBMFont::create(
        Utility::AddComma(score), "Fonts/score2.fnt", kMyScoreWidth, engine::TextHAlignment::Left);
    scoreLabel->setScale(kMyScoreScale);
    scoreLabel->setPosition(kMyScoreX, kMyScoreY);
    scoreLabel->setName("myScore");
    addChild(scoreLabel, kOverlayZOrder);

    // A 32-bit int takes at most 11 characters with its sign; snprintf cuts a longer text to the
    // buffer instead of writing past it.
    char rankText[32];
    std::snprintf(rankText, sizeof rankText, "(%d%s)", rank, "");
    engine::LabelTTF* rankLabel = engine::LabelTTF::create(
        rankText, kFont, kMyRankFontSize, engine::Size(kMyRankWidth, kMyRankHeight),
        engine::TextHAlignment::Right, engine::TextVAlignment::Center);
    rankLabel->setAnchorPoint(engine::Vec2(0, 0));
    rankLabel->setPosition(kMyRankX, kMyRankY);
    rankLabel->setColor(engine::Color3B::white());
    rankLabel->setName("myRank");
    addChild(rankLabel, kOverlayZOrder);
}

engine::Size LeaderboardLayer::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

// The table counts as empty once the list has another owner, so it does not ask for entries that
// were loaded for that one.
unsigned LeaderboardLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    if (!OwnsList()) return 0;
    return static_cast<unsigned>(Platform()->GetLeaderboard()->GetScores().size());
}

// dequeueCell gives a cell that is no longer in view, or null when none is free; a new one is made
// then, and Refresh fills either kind with the entry's data.
engine::TableViewCell* LeaderboardLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<LeaderboardTableViewCell*>(table->dequeueCell());
    const bool reused = cell != nullptr;
    if (!reused) cell = LeaderboardTableViewCell::create();
    const auto& entries = Platform()->GetLeaderboard()->GetScores();
    // The list can change between the table's count and this call, so the index is tested again
    // before it is used. The table still gets a cell, only one that is not refreshed.
    if (!OwnsList() || idx >= entries.size()) return cell;
    const std::string scoreText = cell->Refresh(idx, *entries[idx]);
    // The first number tells the two cases apart in the log: 1 for a new cell, 2 for a reused one.
    engine::log("----------------- %d tv : %u, %s", reused ? 2 : 1, idx, scoreText.c_str());
    return cell;
}

void LeaderboardLayer::tableCellTouched(engine::TableView* /*table*/,
                                        engine::TableViewCell* /*cell*/) {}
void LeaderboardLayer::scrollViewDidScroll(engine::ScrollView* /*view*/) {}
void LeaderboardLayer::scrollViewDidZoom(engine::ScrollView* /*view*/) {}

void LeaderboardLayer::onMenuItemPlayClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    PushEquip();
}

// Ends in RemoveSelf and not in Close: the equip screen is the main menu's current sub-screen by
// then and has to stay registered.
void LeaderboardLayer::PushEquip() {
    MainMenuLayer* menu = MainMenu();
    if (menu != nullptr) {
        menu->PushEquip();  // which becomes the main menu's current sub-screen
        menu->SetHomeMenuEnabled();
    }
    RemoveSelf();
}

// The menu's pointer is cleared only while it still names this screen, so a sub-screen that has
// taken its place stays registered.
void LeaderboardLayer::Close() {
    MainMenuLayer* menu = MainMenu();
    if (menu != nullptr && menu->GetCurrentMenu() == this) menu->SetCurrentMenu(nullptr);
    RemoveSelf();
}

void LeaderboardLayer::RemoveSelf() {
    retain();  // alive to the end of the frame: the handler that closes it may go on
    autorelease();
    // This drops the parent's reference; the one taken above is let go only when the autorelease
    // pool is emptied, so the layer is not freed inside its own handler.
    removeFromParentAndCleanup(true);
}

engine::MenuCallback LeaderboardLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                                 const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemPlayClicked", &LeaderboardLayer::onMenuItemPlayClicked}});
}

bool LeaderboardLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                              engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "listLeaderboard", engine::Node*, listLeaderboard_);
    // Until "layermsg" itself has been bound, layermsg_ is null and the test below hides nothing.
    ENGINE_BIND_MEMBER(this, "layermsg", engine::Layer*, layermsg_);
    // Any other member the layout offers hides the message layer.
    if (target == this && layermsg_) layermsg_->setVisible(false);
    return false;
}

/*
 * Lists the quests from the current quest level onwards in a table, and lets the player claim a
 * reward or pass a quest for coins. Touching a cell stores its quest in selectQuest_, the cell's
 * button then opens a box, and the box's callback acts on that quest before setting it back to -1.
 * Rows count from the first quest of the current level, so a quest level-up reloads the whole
 * table, while other outcomes redraw one row.
 */
#include "Scenes/Quest/QuestLayer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Data/QuestInformation.h"
#include "Data/QuestManager.h"
#include "Framework/MessageTexts.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/ListTable.h"
#include "Framework/UI/MsgBox.h"
#include "Scenes/Quest/QuestLevelUpLayer.h"
#include "Scenes/Quest/QuestMsgBox.h"
#include "Scenes/Quest/QuestTableViewCell.h"
#include "Scenes/Result/LevelUpLayer.h"
#include "Scenes/Shop/ShopLayer.h"
#include "Scenes/Shop/Wallet.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberBinding.h"

namespace {

// The pop-ups a claim opens, above the table and the quest boxes.
constexpr int kPopUpZOrder = 110;
// The quests whose progress is their first counter against their first target, and the one
// that shows its first counter alone (the combo totals).
constexpr int kCounterQuests[] = {39, 57, 69};
constexpr int kCountOnlyQuest = 58;

QuestManager* Quests() {
    return QuestManager::Instance();
}

// Level 1 starts at quest 0 and level 2 at kQuestsPerLevel. The result moves when the quest level
// rises, so row numbers worked out earlier no longer fit.
int FirstQuestOfLevel() {
    return (Quests()->GetCurLevel() - 1) * QuestData::kQuestsPerLevel;
}

// Calling front() on an empty vector is undefined, so a quest without counters reads as 0.
int FirstOr0(const std::vector<int>& values) {
    return values.empty() ? 0 : values.front();
}

std::string ProgressText(int quest) {
    // Two ints of at most 11 characters, the slash and the terminator need 24 bytes, so no
    // progress text is cut.
    char text[48];
    if (std::find(std::begin(kCounterQuests), std::end(kCounterQuests), quest) !=
        std::end(kCounterQuests)) {
        std::snprintf(text, sizeof text, "%d/%d", FirstOr0(Quests()->GetQuestCompleteCnt(quest)),
                      FirstOr0(Quests()->GetQuestCompleteMaxCnt(quest)));
    } else if (quest == kCountOnlyQuest) {
        std::snprintf(text, sizeof text, "%d", FirstOr0(Quests()->GetQuestCompleteCnt(quest)));
    } else {
        std::snprintf(text, sizeof text, "%d/%d", Quests()->GetCumulativeCnt(quest),
                      Quests()->GetQuestCumulativeMaxCnt(quest));
    }
    return text;
}

QuestTableViewCell::State StateOf(int quest) {
    QuestTableViewCell::State state;
    state.level = Quests()->GetQuestLevel(quest);
    state.title = QuestInformation::Instance()->GetTitle(quest);
    state.progress = ProgressText(quest);
    state.success = Quests()->IsSuccess(quest);
    // False for the rows of later levels, which the table lists below the current ones.
    state.currentLevel = state.level == Quests()->GetCurLevel();
    state.cumulative = Quests()->IsCumulative(quest);
    state.rewarded = Quests()->IsRewardCompleted(quest);
    return state;
}

}  // namespace

QuestLayer::QuestLayer() = default;

QuestLayer::~QuestLayer() {
    RestoreDisable();
    // The table holds this layer as data source and delegate; clearing both keeps a table that is
    // still alive from calling into a destroyed object.
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
}

int QuestLayer::QuestOfRow(unsigned row) {
    return FirstQuestOfLevel() + static_cast<int>(row);
}

void QuestLayer::onEnter() {
    PopUp::onEnter();  // the screens below are locked before the layout adds this one's buttons
    // The layout must load before the table is made, because loading it binds questList_, the
    // table's preferred parent. If it fails, tableView_ is not created here.
    if (!LoadLayout(this)) return;
    InitTableView();
}

void QuestLayer::onExit() {
    PopUp::onExit();
}

void QuestLayer::InitTableView() {
    // Entering the screen again reuses the table and only reloads it, so a second one is never
    // stacked on top.
    if (tableView_) {
        tableView_->reloadData();
        return;
    }
    engine::Node* parent = questList_ ? questList_.get() : static_cast<engine::Node*>(this);
    if (!questList_)
        engine::log("QuestLayer: the layout has no \"QuestList\"; the table goes on the screen");
    tableView_ = ListTable::Add(parent, this, this, engine::Size(kTableWidth, kTableHeight),
                                engine::Vec2(kTableX, kTableY), "questTable", kTableZOrder);
}

engine::Size QuestLayer::cellSizeForTable(engine::TableView* /*table*/) {
    return engine::Size(kCellWidth, kCellHeight);
}

unsigned QuestLayer::numberOfCellsInTableView(engine::TableView* /*table*/) {
    const int count = QuestInformation::Instance()->GetQuestMaxCount() - FirstQuestOfLevel();
    // Clamped before the cast: with 60 quests and a first quest of 63 the count is -3, which as
    // unsigned would ask for billions of rows.
    return static_cast<unsigned>(std::max(0, count));
}

engine::TableViewCell* QuestLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // A null from the queue stays null through the cast, so an empty queue and a cell of another
    // type both lead to a new cell. Reused cells keep the click handler they were created with.
    auto* cell = dynamic_cast<QuestTableViewCell*>(table->dequeueCell());
    if (cell == nullptr)
        cell = QuestTableViewCell::create([this](engine::Ref* sender) { MenuItemClicked(sender); });
    // Past the last quest level every quest is done and no row is asked for; a row beyond the
    // list stays empty.
    const int quest = QuestOfRow(idx);
    if (quest < QuestInformation::Instance()->GetQuestMaxCount())
        cell->Refresh(idx, StateOf(quest));
    return cell;
}

// Has to run before MenuItemClicked, which relies on both the quest and the flag set here.
void QuestLayer::tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* cell) {
    selectQuest_ = QuestOfRow(cell->getIdx());
    isTouchCell_ = true;
}

void QuestLayer::MenuItemClicked(engine::Ref* sender) {
    if (!isTouchCell_) return;  // only right after a touch of the button's own cell
    // The flag is used up by the first click, so a second click without a new cell touch does
    // nothing.
    isTouchCell_ = false;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr || selectQuest_ < 0) return;
    switch (button->getTag()) {
        case QuestTableViewCell::kDetailButtonTag:
            QuestMsgBox::create()->Init(QUEST_MSGBOX_DETAIL, selectQuest_, this);
            break;
        case QuestTableViewCell::kRewardButtonTag:
            QuestMsgBox::create()->Init(QUEST_MSGBOX_SUCCESS, selectQuest_, this);
            break;
        case QuestTableViewCell::kPassButtonTag: {
            // Quests of levels above the current one cannot be bought, so no box opens for them.
            if (Quests()->GetQuestLevel(selectQuest_) > Quests()->GetCurLevel()) return;
            char text[128];
            // The message text is the format string, so it needs exactly one conversion, matching
            // the type of the pass price. Results beyond 127 characters are cut.
            std::snprintf(text, sizeof text, MessageTexts::Get(kPassBoxTag),
                          QuestInformation::Instance()->GetPassCoin(selectQuest_));
            MsgBox* box = MsgBox::create();
            box->SetTag(kPassBoxTag);
            box->Init(MSGBOX_YESNO, text, "", this, true, nullptr);
            break;
        }
        default:
            break;
    }
}

// The detail box and the reward box both report here and are not told apart: button 0 tries a
// claim from either. The selection is cleared last because ClaimSelected reads it.
void QuestLayer::onQuestMsgBoxCallback(QuestMsgBox* box, int button) {
    if (box != nullptr) box->Destroy();
    if (button == 0) ClaimSelected();
    selectQuest_ = -1;
}

// The coin limit is tested first only for a finished, unrewarded quest; any other goes straight to
// ClaimReward, whose result decides what is shown.
void QuestLayer::ClaimSelected() {
    if (selectQuest_ < 0) return;
    const int quest = selectQuest_;
    // The limit counts the coins the equip screen below would give back too, as the shop does.
    if (Quests()->IsSuccess(quest) && !Quests()->IsRewardCompleted(quest) &&
        Wallet::WouldPassCoinLimit(QuestInformation::Instance()->GetRewardCoin(quest))) {
        ShowMessage(kCoinLimitBoxTag, MessageTexts::Get(kCoinLimitBoxTag));
        return;
    }
    switch (Quests()->ClaimReward(quest)) {
        case QUEST_CLAIM_COIN_LIMIT:
            ShowMessage(kCoinLimitBoxTag, MessageTexts::Get(kCoinLimitBoxTag));
            break;
        case QUEST_CLAIM_QUEST_LEVELUP: {
            // The list starts again at the new level's first quest, shown at the top.
            tableView_->reloadData();
            // The higher level leaves fewer rows, so the offset is read only after the reload.
            tableView_->setContentOffset(tableView_->minContainerOffset());
            QuestLevelUpLayer* levelUp = QuestLevelUpLayer::create();
            addChild(levelUp, kPopUpZOrder);
            levelUp->SetRewardGroup(quest);
            break;
        }
        case QUEST_CLAIM_PLAYER_LEVELUP:
            addChild(LevelUpLayer::create(), kPopUpZOrder);
            // The quest level is not what rose here, so redrawing the claimed row is enough.
            RefreshQuest(quest);
            break;
        case QUEST_CLAIM_DONE:
        case QUEST_CLAIM_NOT_READY:
            RefreshQuest(quest);
            break;
    }
}

void QuestLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    if (IsExitMsgBox(box)) {
        GameLayer::OnMsgBoxCallback(box, button);
        return;
    }
    // The tag is read before Destroy, since the box must not be used afterwards. The coin limit
    // message needs nothing beyond being closed, whereas the pass box drops the selection
    // whichever button was pressed.
    const int tag = box->GetTag();
    box->Destroy();
    if (tag == kPassBoxTag && button == MSGBOX_BUTTON_YES) PassSelected();
    if (tag == kPassBoxTag) selectQuest_ = -1;
}

void QuestLayer::PassSelected() {
    if (selectQuest_ < 0) return;
    // Any refusal leads to the coin shop, and the row is left as it was.
    if (!Quests()->PassQuestWithCoins(selectQuest_)) {
        OpenCoinShop();
        return;
    }
    RefreshQuest(selectQuest_);
}

void QuestLayer::OpenCoinShop() {
    ShopLayer* shop = ShopLayer::create();
    addChild(shop, kShopZOrder, kShopTag);
    shop->addTableView(kCoinTab);
}

void QuestLayer::RefreshQuest(int quest) {
    if (!tableView_) return;
    const int row = quest - FirstQuestOfLevel();
    // With a first quest of 20, quest 23 is row 3. Quest 18 gives -2 and is skipped, because it is
    // no longer listed and the cast would turn it into a huge index.
    if (row >= 0) tableView_->updateCellAtIndex(static_cast<unsigned>(row));
}

// The tag is set before Init and the answer comes back through OnMsgBoxCallback, which destroys
// the box.
void QuestLayer::ShowMessage(int tag, const std::string& text) {
    MsgBox* box = MsgBox::create();
    box->SetTag(tag);
    box->Init(MSGBOX_OK, text.c_str(), "", this, true, nullptr);
}

void QuestLayer::onMenuItemCloseClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    ClosePopUp();
}

engine::MenuCallback QuestLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                           const char* selectorName) {
    return ResolveSelector(this, target, selectorName,
                           {{"onMenuItemCloseClicked", &QuestLayer::onMenuItemCloseClicked}});
}

bool QuestLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                        engine::Node* node) {
    // A layout without this name leaves questList_ null, and InitTableView then puts the table on
    // the layer itself.
    ENGINE_BIND_MEMBER(this, "QuestList", engine::Node*, questList_);
    return false;
}

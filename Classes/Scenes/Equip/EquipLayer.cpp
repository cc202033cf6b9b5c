/*
 * Spends the player's coins and gems on a loadout and then either starts a game or gives the coins
 * back. The layout binds its nodes and button handlers first, then Build fills them and creates
 * the slot buttons. An item press pays, stores the item in the shared Inventory and shows a slot
 * button; pressing that button undoes it. Gem purchases go through a message box whose tag decides
 * what Yes does. Play takes a life and sets gameStarted_, which onExit reads to decide whether the
 * items still in the slots are refunded.
 */
#include "Scenes/Equip/EquipLayer.h"

#include <json/value.h>

#include <cstdio>
#include <string>

#include "Data/GameData.h"
#include "Data/GameDataFile.h"
#include "Data/Inventory.h"
#include "Data/LifeSystem.h"
#include "Data/PlayerDataManager.h"
#include "Data/QuestManager.h"
#include "Framework/AnimationHelper.h"
#include "Framework/GameManager.h"
#include "Framework/GameStates.h"
#include "Framework/MessageTexts.h"
#include "Framework/SoundManager.h"
#include "Framework/UI/MsgBox.h"
#include "Framework/Utility.h"
#include "Platform/GamePlatform.h"
#include "Platform/MessageBox.h"
#include "Platform/Network.h"
#include "Platform/ServerSyncData.h"
#include "Platform/WebService.h"
#include "Scenes/LifeSystem/LifeSystemLayer.h"
#include "Scenes/MainMenu/MainMenuLayer.h"
#include "Scenes/MainMenu/SubScreens.h"
#include "Scenes/Shop/ShopLayer.h"
#include "Scenes/Shop/Wallet.h"
#include "engine/actions/Animate.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/host/HostBridge.h"
#include "engine/layout/LayoutMemberBinding.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// The shared texts this screen shows (MessageTexts).
constexpr int kTextGemsShort = 3;
constexpr int kTextCoinsShort = 13;
constexpr int kTextSlotConfirm = 14;
// This text and kTextGemsShort are printf formats filled with one int, so their entries need
// exactly one matching conversion. The other two are shown as they stand.
constexpr int kTextForceUnlock = 21;

// The boxes' titles.
constexpr const char* kTitleConfirm = "Confirm";
constexpr const char* kTitleGemsShort = "Not enough topaz!";
constexpr const char* kTitleCoinsShort = "Not enough coin!";

// The share link's host method.
constexpr const char* kShareMethod = "KakaoLinkHadler";

// The badges: their sheet, its capacity, their positions and frame animation.
constexpr const char* kBadgeTexture = "Images/PushNewNoti/pushNewNoti.png";
constexpr int kBadgeCapacity = 29;
// Indexed by kQuestBadge and kGiftBadge, so the order has to match those constants.
constexpr float kBadgeX[2] = {650, 550};  // quest, gift
constexpr float kBadgeY = 950;
constexpr const char* kBadgeFormat = "push_new%d.png";
constexpr int kBadgeFrames = 2;
constexpr float kBadgeFrameSeconds = 0.2f;
constexpr int kBadgeZOrder = 10;

// The slot buttons' z-order (above the slot backgrounds and the locked cover of the layout).
constexpr int kSlotZOrder = 5;
// The quest screen and the mailbox cover the slots and the badges.
constexpr int kSubScreenZOrder = 20;

constexpr const char* kSlotNames[EquipLayer::kSlotCount] = {"slot0", "slot1", "slot2", "slot3"};

// Looked up through the manager at each call and not kept, so it may be used only while the
// manager exists; onExit checks that before it reaches the data.
GameData* Data() {
    return GameManager::Instance()->GetGameDataFile()->GetGameData();
}

Inventory* Slots() {
    return GameManager::Instance()->GetItemInventory();
}

// Pads the number to two digits: ("item", 3, "PriceLabel") gives "item03PriceLabel". The result is
// cut at 63 characters, which is ample for the short names built here.
std::string NumberedName(const char* prefix, int k, const char* suffix = "") {
    char name[64];
    std::snprintf(name, sizeof name, "%s%02d%s", prefix, k, suffix);
    return name;
}

// True when item `index` (0 to 7) can be bought: open by level (item i at level 2i) or unlocked
// with gems.
bool IsItemOpen(int index) {
    PlayerDataManager* player = PlayerDataManager::Instance();
    // Item 3 needs level 6: at level 5 the test is 5 >= 6, so it stays shut unless its unlock flag
    // is set. Item 0 needs level 0.
    return player->GetItemForceUnlocked(index) || player->GetPlayerLevel() >= 2 * index;
}

engine::Sprite* FrameSprite(const std::string& frame) {
    return engine::Sprite::createWithSpriteFrameName(frame);
}

}  // namespace

EquipLayer::EquipLayer() {
    GameManager* manager = GameManager::Instance();
    manager->SetEquipLayer(this);
    // A new screen starts with nothing equipped. Items left in the slots belong to a game that
    // went back to the main menu (it used them up), so the slots are emptied too.
    Inventory* slots = manager->GetItemInventory();
    for (int slot = 0; slot < Inventory::kSlotCount; ++slot)
        if (Item* item = slots->GetItem(slot)) item->SetCode(ITEM_NONE);
    // The loop clears the codes directly instead of calling RemoveItem, so the count and the next
    // free slot have to be reset by hand to agree with them.
    slots->SetItemCount(0);
    slots->SetEmptyIndex(0);
}

EquipLayer::~EquipLayer() {
    // At program end the manager may be gone already. The comparison keeps an old screen's
    // destruction from clearing the registration of a newer one.
    if (GameManager::HasInstance() && GameManager::Instance()->GetEquipLayer() == this)
        GameManager::Instance()->SetEquipLayer(nullptr);
}

const char* EquipLayer::SlotButtonName(int slot) {
    return slot >= 0 && slot < kSlotCount ? kSlotNames[slot] : "";
}

engine::MenuItem* EquipLayer::GetSlotButton(int slot) const {
    return slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr;
}

engine::MenuItem* EquipLayer::GetItemButton(int index) const {
    return index >= 0 && index < kItemCount ? items_[index].get() : nullptr;
}

LifeSystemLayer* EquipLayer::GetLifeBar() const {
    // Null until Build has added the bar; Play handles that case.
    return dynamic_cast<LifeSystemLayer*>(getChildByTag(kLifeBarTag));
}

// ---- entering and leaving --------------------------------------------------------------------

void EquipLayer::onEnter() {
    GameLayer::onEnter();
    if (MainMenuLayer* menu = GameManager::Instance()->GetMainMenuLayer())
        menu->SetCurrentMenu(this);
    // Build works on the members bound by the layout, so it runs after the load and only when
    // LoadLayout reports true.
    if (LoadLayout(this)) Build();
}

void EquipLayer::Build() {
    LoadData();
    if (Network::IsNetworkConnection()) {
        GamePlatform* platform = GameManager::Instance()->GetGamePlatform();
        // The answer comes later, in WebServiceCallback, which adds the gift badge. Without a
        // connection no request is made and the screen is built all the same.
        platform->GetMessageBox()->LoadMessages(
            this, WebService::Handler(&EquipLayer::WebServiceCallback));
    }

    // Counts the slots without a lock: with only the fourth one locked the result is 3.
    // ChangeSelectionContents uses this as the limit on equipped items.
    usableSlots_ = 0;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (!Data()->GetInventoryLock(slot)) ++usableSlots_;
    if (!Data()->GetInventoryLock(Wallet::kLockedSlot) && inventoryLocked_)
        inventoryLocked_->setVisible(false);
    BuildSlots();

    for (int i = 0; i < kItemCount; ++i) {
        // Nodes bound from the layout are tested before use here and below, so a layout that lacks
        // one of them loses only that detail.
        if (itemSelected_[i]) itemSelected_[i]->setVisible(false);
        if (priceLabels_[i]) priceLabels_[i]->setString(std::to_string(kItemPrices[i]));
    }
    RefreshItems();
    // Index 0 is the state with nothing selected; it needs the texts that LoadData read above.
    ShowSelection(0);

    addChild(LifeSystemLayer::create(), 0, kLifeBarTag);
    if (QuestManager::Instance()->GetNewQuestNoti()) ActionNewNoti(kQuestBadge);
    // Until the first tutorial is over, play opens it by itself, so its own button stays hidden.
    // CloseTutorial shows the button again.
    if (Data()->IsFirstInstall() && tutorial_) tutorial_->setVisible(false);
}

// Creates one button per slot and aligns them once, while they are hidden. Later code changes only
// their pictures and visibility.
void EquipLayer::BuildSlots() {
    slotMenu_ = engine::Menu::create();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const std::string frame = NumberedName("item_icon_", slot + 1, ".png");
        // The pictures given here are placeholders: ChangeSelectionContents replaces both before
        // it shows the button.
        auto* button = engine::MenuItemSprite::create(
            FrameSprite(frame), FrameSprite(frame),
            [this](engine::Ref* sender) { onMenuItemSelectionClicked(sender); });
        // The tag is the inventory slot number; onMenuItemSelectionClicked uses it to find the
        // item to give back.
        button->setTag(slot);
        button->setName(kSlotNames[slot]);
        button->setVisible(false);
        slots_[slot] = button;
        slotMenu_->addChild(button);
    }
    slotMenu_->alignItemsHorizontallyWithPadding(kSlotPadding);
    slotMenu_->setPosition(kSlotMenuX, kSlotMenuY);
    slotMenu_->setName("slotMenu");
    addChild(slotMenu_, kSlotZOrder);
}

// Brings the item buttons in line with level and unlock flags. The unlock button stays visible
// while at least one item is shut and disappears when all eight are open, so this has to run again
// after each unlock.
void EquipLayer::RefreshItems() {
    bool anyLocked = false;
    for (int i = 0; i < kItemCount; ++i) {
        const bool open = IsItemOpen(i);
        if (items_[i]) items_[i]->setEnabled(open);
        if (!open) anyLocked = true;
    }
    if (unlockItem_) unlockItem_->setVisible(anyLocked);
}

void EquipLayer::LoadData() {
    equip_.LoadData(Data()->GetLanguage());
}

void EquipLayer::onExit() {
    GameLayer::onExit();
    if (!GameManager::HasInstance()) return;  // the program is ending: nothing is left to give
    if (!gameStarted_) {
        // Items bought and not played are given back.
        Inventory* slots = Slots();
        for (int slot = 0; slot < Inventory::kSlotCount; ++slot) {
            Item* item = slots->GetItem(slot);
            // A negative code marks an empty slot, here and in the other loops over the slots.
            if (item == nullptr || item->GetCode() < 0) continue;
            // The price stored with the item is refunded, and it is read before RemoveItem empties
            // the slot.
            Wallet::Refund(item->GetPrice(), false);
            slots->RemoveItem(slot);
            if (slots_[slot] != nullptr) slots_[slot]->setVisible(false);
        }
    }
    // Saved on both ways out, after a started game as well as after refunds, so the refunded coins
    // are in the saved data.
    GameManager::Instance()->GetGameDataFile()->Save();
    if (MainMenuLayer* menu = GameManager::Instance()->GetMainMenuLayer())
        if (menu->GetCurrentMenu() == this) menu->SetCurrentMenu(nullptr);
}

void EquipLayer::Close() {
    // The registration is cleared only if it still names this screen; another sub-screen may have
    // taken its place.
    if (MainMenuLayer* menu = GameManager::Instance()->GetMainMenuLayer())
        if (menu->GetCurrentMenu() == this) menu->SetCurrentMenu(nullptr);
    retain();  // alive until the frame ends: the caller may be one of its own handlers
    autorelease();
    removeFromParentAndCleanup(true);
}

// Adds up what the loop in onExit would refund, under the same conditions, so the two have to
// change together. Items bought for 250 and 400 give 650; once a game has started the result is 0.
long long EquipLayer::GetRefundableCoins() const {
    if (gameStarted_) return 0;
    long long coins = 0;
    Inventory* slots = Slots();
    for (int slot = 0; slot < Inventory::kSlotCount; ++slot) {
        Item* item = slots->GetItem(slot);
        if (item != nullptr && item->GetCode() >= 0) coins += item->GetPrice();
    }
    return coins;
}

// ---- items and slots -------------------------------------------------------------------------

void EquipLayer::ChangeSelectionContents(int k) {
    // k counts from 1 and item codes from 0: k = 3 is code 2, priced 400. Other values of k are
    // ignored.
    if (k < 1 || k > kItemCount) return;
    const ItemCode code = static_cast<ItemCode>(k - 1);
    Inventory* slots = Slots();
    if (slots->FindItem(code) != nullptr) return;       // equipped already
    if (slots->GetItemCount() >= usableSlots_) return;  // every usable slot is taken
    SoundManager::PlayEffectClick();
    const int price = kItemPrices[code];
    // Payment comes after the checks for a duplicate and for a free slot, so a refused press costs
    // nothing, and before any change to the slots, so a failed payment leaves them as they were.
    if (!Wallet::PayCoins(price)) {
        ShowMsgBox(kCoinsShortBox, MessageTexts::Get(kTextCoinsShort), kTitleCoinsShort);
        return;
    }
    ShowSelection(k);

    Item item;
    item.SetCode(code);
    // The price paid travels with the item, because both refund paths read it from there and not
    // from kItemPrices.
    item.SetPrice(price);
    // Read before AddItem fills the slot, so that the button shown is the one for the slot that is
    // free now.
    const int slot = slots->GetEmptyIndex();
    engine::MenuItemSprite* button = slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr;
    if (button != nullptr) {
        const std::string frame = Equip::GetIconImage(k);
        button->setNormalImage(FrameSprite(frame));
        button->setSelectedImage(FrameSprite(frame));
        button->setVisible(true);
    }
    slots->AddItem(&item);
    if (itemSelected_[code]) itemSelected_[code]->setVisible(true);
}

// Takes an item out of its slot and gives back its coins, the reverse of ChangeSelectionContents.
// A sender that is no node, or an empty slot, is ignored.
void EquipLayer::onMenuItemSelectionClicked(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (button == nullptr) return;
    const int slot = button->getTag();
    Item* item = Slots()->GetItem(slot);
    if (item == nullptr || item->GetCode() < 0) return;
    SoundManager::PlayEffectClick();
    // Code and price are copied first because RemoveItem empties the slot they are read from.
    const ItemCode code = item->GetCode();
    const int price = item->GetPrice();
    button->setVisible(false);
    if (code < kItemCount && itemSelected_[code]) itemSelected_[code]->setVisible(false);
    Slots()->RemoveItem(slot);
    // With the last item gone the title and text return to the empty state. While others remain,
    // the text last shown stays, even if it describes the item just removed.
    if (Slots()->GetItemCount() == 0) ShowSelection(0);
    Wallet::Refund(price);
}

// Index 0 shows the neutral picture and text, 1 to 8 those of an item.
void EquipLayer::ShowSelection(int k) {
    if (itemTitle_) {
        itemTitle_->setDisplayFrameWithName(equip_.GetTitleImage(k));
        itemTitle_->setPosition(kTitleX, kTitleY);
    }
    if (itemDescription_) itemDescription_->setString(equip_.GetDescription(k));
}

// ---- gems: the fourth slot and the force unlock ----------------------------------------------

void EquipLayer::onMenuItemInventoryLockedClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    const long long gems = Data()->GetTopaz();
    // Nothing is bought here: with enough gems the player is asked first, and ConfirmSlot does the
    // purchase after Yes. With a price of 30 and 12 gems, the box reports 18 missing.
    if (gems < Wallet::kSlotPrice)
        AskForGems(Wallet::kSlotPrice - gems);
    else
        ShowMsgBox(kSlotConfirmBox, MessageTexts::Get(kTextSlotConfirm), kTitleConfirm);
}

void EquipLayer::ConfirmSlot() {
    // The balance is read again, since it may have changed between the question and the answer.
    const long long gems = Data()->GetTopaz();
    if (gems < Wallet::kSlotPrice) {
        AskForGems(Wallet::kSlotPrice - gems);
        return;
    }
    if (!Wallet::UnlockSlot()) return;  // open already
    // Raised at once so that ChangeSelectionContents accepts a fourth item without the screen
    // being built again.
    usableSlots_ = kSlotCount;
    if (inventoryLocked_) inventoryLocked_->setVisible(false);
}

void EquipLayer::onMenuItemUnlockItemClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int price = player->GetForceUnlockPrice();
    const int index = player->GetForceUnlockItemIndex();
    // The player data gives an index past the last item when nothing is left to unlock; without
    // this test the tag below would leave the range that OnMsgBoxCallback recognises.
    if (index >= kItemCount) return;  // every item is open
    const long long gems = Data()->GetTopaz();
    if (gems < price) {
        AskForGems(price - gems);
        return;
    }
    char text[256];
    std::snprintf(text, sizeof text, MessageTexts::Get(kTextForceUnlock), price);
    // The item index is carried in the tag: item 4 gives tag 7.
    ShowMsgBox(kForceUnlockBox + index, text, "");
}

// Reads the price, balance and item anew instead of relying on what the box showed. Too few gems
// lead to the same box as a direct press.
void EquipLayer::ConfirmForceUnlock() {
    PlayerDataManager* player = PlayerDataManager::Instance();
    const int price = player->GetForceUnlockPrice();
    const long long gems = Data()->GetTopaz();
    if (gems < price) {
        AskForGems(price - gems);
        return;
    }
    // Taken before the unlock, because afterwards the player data can point to the next locked
    // item.
    const int index = player->GetForceUnlockItemIndex();
    if (!Wallet::ForceUnlock(price)) return;
    if (engine::MenuItem* button = GetItemButton(index)) button->setEnabled(true);
    RefreshItems();
}

void EquipLayer::AskForGems(long long missing) {
    char text[256];
    // The format takes an int, so the long long difference has to be cast to match it.
    std::snprintf(text, sizeof text, MessageTexts::Get(kTextGemsShort), static_cast<int>(missing));
    ShowMsgBox(kGemsShortBox, text, kTitleGemsShort);
}

void EquipLayer::ShowMsgBox(int tag, const char* text, const char* title) {
    MsgBox* box = MsgBox::create();
    // The tag is the only thing that tells the boxes apart when the answer arrives in
    // OnMsgBoxCallback.
    box->SetTag(tag);
    box->Init(MSGBOX_YESNO, text, title, this, true, nullptr);
}

void EquipLayer::OnMsgBoxCallback(MsgBox* box, int button) {
    // The exit box belongs to the base class, which must get it untouched, before the tag is read
    // or the box destroyed.
    if (GameLayer::IsExitMsgBox(box)) return GameLayer::OnMsgBoxCallback(box, button);
    // The tag is read before the box is destroyed. The box goes before the action runs, so a
    // follow-up box or the shop opens with the old one already dismissed. Any button but Yes just
    // closes it.
    const int tag = box->GetTag();
    box->Destroy();
    if (button != MSGBOX_BUTTON_YES) return;
    if (tag == kSlotConfirmBox)
        ConfirmSlot();
    else if (tag == kGemsShortBox || tag == kCoinsShortBox)
        PushShop(kCoinTab);
    else if (tag >= kForceUnlockBox && tag < kForceUnlockBox + kItemCount)
        ConfirmForceUnlock();
}

// ---- play and the other buttons --------------------------------------------------------------

void EquipLayer::onMenuItemPlayClicked(engine::Ref* /*sender*/) {
    Play(true);
}

// Has three outcomes: the tutorial on a first start, the lives tab when no life can be taken, or
// the game. Only the last sets gameStarted_, so after the other two the equipped items can still
// be refunded.
void EquipLayer::Play(bool byPlayer) {
    if (gameStarted_) return;  // a second press while the game's screen fades in
    GameManager::Instance()->HideWebView();
    if (byPlayer) SoundManager::PlayEffectClick();
    // The tutorial comes before the life is taken, so a first start costs a life only when
    // CloseTutorial calls Play again.
    if (Data()->IsFirstInstall()) {
        Utility::ShowProgress(true);
        if (GameLayer* tutorial = SubScreens::CreateTutorial())
            addChild(tutorial);
        else
            CloseTutorial(nullptr);  // no tutorial yet: as if it was seen and closed at once
        return;
    }
    LifeSystemLayer* bar = GetLifeBar();
    // The life is taken through the bar when there is one, otherwise directly from LifeSystem. A
    // false result means none was taken.
    const bool taken = bar != nullptr ? bar->IsSubLifeCnt() : LifeSystem::Instance()->SubLifeCnt();
    if (!taken) {
        PushShop(kLivesTab);
        return;
    }
    // Set before the state change, because onExit would otherwise refund items that the game is
    // about to use.
    gameStarted_ = true;
    Utility::ShowProgress(true);
    GameManager::Instance()->ChangeState(PlayState::Instance());
}

void EquipLayer::CloseTutorial(GameLayer* tutorial) {
    // Only a tutorial that is a child of this screen is removed; null skips the removal but not
    // the steps after it.
    if (tutorial != nullptr && tutorial->getParent() == this) {
        tutorial->retain();  // alive until the frame ends: it may be closing from its own button
        tutorial->autorelease();
        removeChild(tutorial, true);
    }
    Utility::ShowProgress(false);
    // A tutorial opened from its own button ends here, since the flag was cleared earlier; only
    // the first-start one goes on to play.
    if (!Data()->IsFirstInstall()) return;
    // Must be cleared before Play(false), which would otherwise open the tutorial again. With the
    // missing-tutorial branch in Play, the two would call each other without end.
    Data()->SetFirstInstall(false);
    GameManager::Instance()->GetGameDataFile()->Save();
    if (tutorial_) tutorial_->setVisible(true);
    Play(false);
}

void EquipLayer::PushShop(int tab) {
    SoundManager::PlayEffectClick();
    ShopLayer* shop = ShopLayer::create();
    // The very high z-order puts the shop above the slots, the badges and the sub-screens.
    addChild(shop, kShopZOrder, kShopTag);
    shop->addTableView(tab);
}

void EquipLayer::onMenuItemPlayMoneyShopClicked(engine::Ref* /*sender*/) {
    PushShop(kLivesTab);
}

void EquipLayer::onMenuItemQuestClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    RemoveActionNewNoti(kQuestBadge);
    // Clearing the notice keeps Build from showing the badge again the next time this screen is
    // made.
    QuestManager::Instance()->SetNewQuestNoti(false);
    if (GameLayer* quests = SubScreens::CreateQuest()) addChild(quests, kSubScreenZOrder);
}

void EquipLayer::onMenuItemGiftClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    RemoveActionNewNoti(kGiftBadge);
    if (GameLayer* mailbox = SubScreens::CreateGift()) addChild(mailbox, kSubScreenZOrder);
}

void EquipLayer::onMenuItemTutorialClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    Utility::ShowProgress(true);
    if (GameLayer* tutorial = SubScreens::CreateTutorial())
        addChild(tutorial);
    else
        Utility::ShowProgress(false);  // nothing opened that would hide it
}

void EquipLayer::onMenuItemKakaoClicked(engine::Ref* /*sender*/) {
    SoundManager::PlayEffectClick();
    GamePlatforms::ServerSyncData* sync =
        GameManager::Instance()->GetGamePlatform()->GetServerSyncData();
    // The host method receives the link address and the text as two strings. A false result is
    // only logged, and the player sees no message.
    if (!engine::HostBridge::callStaticVoidStringString(kShareMethod, sync->GetKaKaoUrl(),
                                                        sync->GetKaKaoContent()))
        engine::log("EquipLayer: the host has no %s; nothing is shared", kShareMethod);
}

void EquipLayer::SetMenuEnabled(bool enabled) {
    // Item, slot and unlock buttons are not in this list and keep their state.
    for (engine::MenuItem* item :
         {menuQuest_.get(), menuGift_.get(), menuPlay_.get(), tutorial_.get(), kakao_.get()})
        if (item != nullptr) item->setEnabled(enabled);
}

// ---- badges and the gift answer --------------------------------------------------------------

void EquipLayer::ActionNewNoti(int which) {
    // The index is used on badges_ and kBadgeX, which have two entries each, so other values are
    // turned away first.
    if (which != kQuestBadge && which != kGiftBadge) return;
    if (badges_[which] != nullptr) return;  // shown already
    // A batch node draws its children from a single texture, so the badge's frames have to be on
    // this sheet.
    engine::SpriteBatchNode* batch = engine::SpriteBatchNode::create(kBadgeTexture, kBadgeCapacity);
    engine::Sprite* badge = FrameSprite("push_new1.png");
    badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    badge->setPosition(kBadgeX[which], kBadgeY);
    batch->addChild(badge);
    batch->setName(which == kQuestBadge ? "questBadge" : "giftBadge");
    addChild(batch, kBadgeZOrder);
    badge->runAction(engine::RepeatForever::create(
        AnimationHelper::AnimateWithFrame(kBadgeFormat, kBadgeFrames, kBadgeFrameSeconds)));
    // The pointer serves as the "shown" flag too: it blocks a second badge and tells
    // RemoveActionNewNoti what to take away.
    badges_[which] = batch;
}

void EquipLayer::RemoveActionNewNoti(int which) {
    if (which != kQuestBadge && which != kGiftBadge) return;
    if (badges_[which] != nullptr) badges_[which]->removeFromParentAndCleanup(true);
    // The batch is held by a plain pointer, so it is set to null along with the removal; a stale
    // one would be used by the next call.
    badges_[which] = nullptr;
    if (which == kQuestBadge) QuestManager::Instance()->SetNewQuestNoti(false);
}

bool EquipLayer::IsNewNotiShown(int which) const {
    return (which == kQuestBadge || which == kGiftBadge) && badges_[which] != nullptr;
}

void EquipLayer::WebServiceCallback(engine::HttpClient* /*client*/,
                                    engine::HttpResponse* response) {
    WebService::Answer answer;
    if (!WebService::ReadAnswer(response, &answer)) return;
    // Answers to other requests are ignored.
    if (answer.tag != "getMessages") return;
    Json::Value root;
    if (!WebService::ParseJsonObject(answer.body, &root)) return;
    const Json::Value& messages = root["messages"];
    // A reply without "messages" gives a null value, which is no array, so no badge appears; an
    // empty array gives none either. The parent test drops an answer that arrives when the screen
    // is no longer in the scene.
    if (messages.isArray() && !messages.empty() && getParent() != nullptr)
        ActionNewNoti(kGiftBadge);
}

// ---- layout binding ----------------------------------------------------------------------------

engine::MenuCallback EquipLayer::onResolveMenuItemSelector(engine::Ref* target,
                                                           const char* selectorName) {
    // Connects the handler names used in the layout to methods. The item entries are instances of
    // one template whose number is the 1-based index passed to ChangeSelectionContents, so a new
    // item needs an entry here as well as a larger kItemCount.
    return ResolveSelector(
        this, target, selectorName,
        {{"onMenuItemItemClicked", &EquipLayer::onMenuItemItemClicked<1>},
         {"onMenuItemItem01Clicked", &EquipLayer::onMenuItemItemClicked<1>},
         {"onMenuItemItem02Clicked", &EquipLayer::onMenuItemItemClicked<2>},
         {"onMenuItemItem03Clicked", &EquipLayer::onMenuItemItemClicked<3>},
         {"onMenuItemItem04Clicked", &EquipLayer::onMenuItemItemClicked<4>},
         {"onMenuItemItem05Clicked", &EquipLayer::onMenuItemItemClicked<5>},
         {"onMenuItemItem06Clicked", &EquipLayer::onMenuItemItemClicked<6>},
         {"onMenuItemItem07Clicked", &EquipLayer::onMenuItemItemClicked<7>},
         {"onMenuItemItem08Clicked", &EquipLayer::onMenuItemItemClicked<8>},
         {"onMenuItemUnlockItemClicked", &EquipLayer::onMenuItemUnlockItemClicked},
         {"onMenuItemInventoryLockedClicked", &EquipLayer::onMenuItemInventoryLockedClicked},
         {"onMenuItemPlayClicked", &EquipLayer::onMenuItemPlayClicked},
         {"onMenuItemPlayMoneyShopClicked", &EquipLayer::onMenuItemPlayMoneyShopClicked},
         {"onMenuItemQuestClicked", &EquipLayer::onMenuItemQuestClicked},
         {"onMenuItemGiftClicked", &EquipLayer::onMenuItemGiftClicked},
         {"onMenuItemTutorialClicked", &EquipLayer::onMenuItemTutorialClicked},
         {"onMenuItemKakaoClicked", &EquipLayer::onMenuItemKakaoClicked}});
}

bool EquipLayer::onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                        engine::Node* node) {
    ENGINE_BIND_MEMBER(this, "itemDescription", engine::LabelTTF*, itemDescription_);
    ENGINE_BIND_MEMBER(this, "item_title", engine::Sprite*, itemTitle_);
    ENGINE_BIND_MEMBER(this, "unlockItem", engine::MenuItem*, unlockItem_);
    ENGINE_BIND_MEMBER(this, "inventoryLocked", engine::MenuItem*, inventoryLocked_);
    ENGINE_BIND_MEMBER(this, "menu_quest", engine::MenuItem*, menuQuest_);
    ENGINE_BIND_MEMBER(this, "menu_gift", engine::MenuItem*, menuGift_);
    ENGINE_BIND_MEMBER(this, "menu_play", engine::MenuItem*, menuPlay_);
    ENGINE_BIND_MEMBER(this, "tutorial", engine::MenuItem*, tutorial_);
    ENGINE_BIND_MEMBER(this, "kakao", engine::MenuItem*, kakao_);
    // The numbered names below are bound only for this screen itself, not for another target in
    // the layout.
    if (target != this) return false;
    const std::string name = memberName;
    for (int i = 0; i < kItemCount; ++i) {
        // Layout numbers start at 1 and array indexes at 0, so "itemSelected03" goes to
        // itemSelected_[2]. Whole names are compared, which keeps "item03" apart from
        // "item03PriceLabel".
        if (name == NumberedName("itemSelected", i + 1))
            return engine::bindLayoutMember(node, itemSelected_[i], memberName, "engine::Sprite*",
                                            __FILE__, __func__, __LINE__);
        if (name == NumberedName("item", i + 1))
            return engine::bindLayoutMember(node, items_[i], memberName, "engine::MenuItem*",
                                            __FILE__, __func__, __LINE__);
        if (name == NumberedName("item", i + 1, "PriceLabel"))
            return engine::bindLayoutMember(node, priceLabels_[i], memberName,
                                            "engine::LabelBMFont*", __FILE__, __func__, __LINE__);
    }
    return false;
}

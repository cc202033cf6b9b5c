#pragma once

#include "Data/Equip.h"
#include "Framework/LayoutScreen.h"
#include "Framework/UI/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {
class HttpClient;
class HttpResponse;
class LabelBMFont;
class LabelTTF;
class Menu;
class MenuItem;
class MenuItemSprite;
class SpriteBatchNode;
class Sprite;
}  // namespace engine

class LifeSystemLayer;

/// The equip screen, the main menu's home sub-screen: the player buys items with coins and puts
/// them into the equipment slots for the next game, unlocks the fourth slot or the next locked
/// item with gems, sees the life bar, opens the quests, the gift mailbox, the tutorial and the
/// share link, and starts a game, which costs a life.
///
/// Layout "ccb/Scenes/Equip.ccbi" (loader "EquipLayer"): "itemDescription" (a TTF label),
/// "item_title" (a sprite), "itemSelected01".."itemSelected08" (sprites), "item01".."item08",
/// "unlockItem", "inventoryLocked", "menu_quest", "menu_gift", "menu_play", "tutorial", "kakao"
/// (menu items) and "item01PriceLabel".."item08PriceLabel" (bitmap-font labels). The four slot
/// buttons are made in code and named "slot0".."slot3" (tags 0 to 3).
///
/// Its message boxes, and what Yes (1) does:
///
/// | tag   | when                                                 | Yes                       |
/// |-------|------------------------------------------------------|---------------------------|
/// | 0     | the locked fourth slot is pressed with 30 gems       | buy the slot              |
/// | 1     | gems are short for the slot or a force unlock        | the shop (`PushShop(1)`)  |
/// | 2     | coins are short for an item                          | the shop's coin tab       |
/// | 3 + i | the unlock button with enough gems; i the next item  | force-unlock item i       |
///
/// It is the equip screen registered with the game manager (`SetEquipLayer`) while it lives.
class EquipLayer : public GameLayer,
                   public LayoutScreen<EquipLayer>,
                   public engine::LayoutSelectorResolver,
                   public engine::LayoutMemberAssigner {
public:
    static constexpr const char* kClassName = "EquipLayer";
    static constexpr const char* kLayoutFile = "ccb/Scenes/Equip.ccbi";
    /// Items on the screen, and their prices in coins in item-code order.
    static constexpr int kItemCount = 8;
    static constexpr int kItemPrices[kItemCount] = {250, 250, 400, 150, 150, 250, 500, 250};
    /// Equipment slots.
    static constexpr int kSlotCount = 4;
    /// Where the slot buttons stand (their menu's centre) and how far apart (points).
    static constexpr float kSlotMenuX = 357, kSlotMenuY = 741, kSlotPadding = 10;
    /// Where the selection's title picture stands in its parent node.
    static constexpr float kTitleX = 360, kTitleY = 720;
    /// The message boxes' tags; 3 + i asks to force-unlock item i.
    static constexpr int kSlotConfirmBox = 0;
    static constexpr int kGemsShortBox = 1;
    static constexpr int kCoinsShortBox = 2;
    static constexpr int kForceUnlockBox = 3;
    /// The badges: 0 quest, 1 gift.
    static constexpr int kQuestBadge = 0;
    static constexpr int kGiftBadge = 1;
    /// The life bar's and the shop's tags and z-orders in this screen.
    static constexpr int kLifeBarTag = 100;
    static constexpr int kShopTag = 101;
    static constexpr int kShopZOrder = 1000000;
    /// The shop's tabs this screen opens.
    static constexpr int kCoinTab = 1;
    static constexpr int kLivesTab = 2;

    using LayoutScreen<EquipLayer>::create;
    ~EquipLayer() override;

    /// The slot button's node name: "slot0" .. "slot3".
    static const char* SlotButtonName(int slot);

    /// Reads the item texts of the player's language.
    void LoadData();
    /// Selection index k (1 to 8: item k - 1): buys the item with coins and puts it into the
    /// first free slot; nothing when it is equipped already or every usable slot is taken.
    void ChangeSelectionContents(int k);
    /// A shop on this screen, on `tab`.
    void PushShop(int tab);
    /// Shows a badge (0 quest, 1 gift) on its button; `RemoveActionNewNoti` takes it away (the
    /// quest badge's also clears the new-quest notice).
    void ActionNewNoti(int which);
    void RemoveActionNewNoti(int which);
    /// True while badge `which` shows.
    bool IsNewNotiShown(int which) const;
    /// Enables or disables the quest, gift, play, tutorial and share buttons.
    void SetMenuEnabled(bool enabled) override;
    /// Unregisters as the main menu's sub-screen and removes the screen.
    void Close() override;
    void OnMsgBoxCallback(MsgBox* box, int button) override;
    /// The gift mailbox's answer: a badge when a gift waits.
    void WebServiceCallback(engine::HttpClient* client, engine::HttpResponse* response);

    /// The tutorial over this screen is closing: it goes, and on a first start the first-start
    /// flag is cleared and play is pressed again (the tutorial came from play). The tutorial's
    /// close button calls it with itself; null when there is no tutorial to remove.
    void CloseTutorial(GameLayer* tutorial);

    /// Slots the player may fill (3, or 4 once the fourth is bought).
    int GetUsableSlots() const { return usableSlots_; }
    /// True once play has started a game: leaving then refunds nothing.
    bool IsGameStarted() const { return gameStarted_; }
    /// The coins leaving now would give back: the prices of the equipped items, unless a game
    /// has started.
    long long GetRefundableCoins() const;
    engine::MenuItem* GetSlotButton(int slot) const;
    engine::MenuItem* GetItemButton(int index) const;
    LifeSystemLayer* GetLifeBar() const;

    void onEnter() override;
    void onExit() override;
    engine::MenuCallback onResolveMenuItemSelector(engine::Ref* target,
                                                   const char* selectorName) override;
    bool onAssignMemberVariable(engine::Ref* target, const char* memberName,
                                engine::Node* node) override;

protected:
    EquipLayer();

private:
    friend class LayoutScreen<EquipLayer>;

    /// What the first entry builds: slots, items, the life bar, the badges.
    void Build();
    void BuildSlots();
    void RefreshItems();
    /// Title picture and text of selection index k.
    void ShowSelection(int k);
    /// A message box owned by this screen.
    void ShowMsgBox(int tag, const char* text, const char* title);
    void AskForGems(long long missing);

    template <int K>
    void onMenuItemItemClicked(engine::Ref* /*sender*/) {
        ChangeSelectionContents(K);
    }
    void onMenuItemSelectionClicked(engine::Ref* sender);
    void onMenuItemUnlockItemClicked(engine::Ref* sender);
    void onMenuItemInventoryLockedClicked(engine::Ref* sender);
    void onMenuItemPlayClicked(engine::Ref* sender);
    void onMenuItemPlayMoneyShopClicked(engine::Ref* sender);
    void onMenuItemQuestClicked(engine::Ref* sender);
    void onMenuItemGiftClicked(engine::Ref* sender);
    void onMenuItemTutorialClicked(engine::Ref* sender);
    void onMenuItemKakaoClicked(engine::Ref* sender);
    /// Play, pressed by the player (`sender` set: the click sounds) or by the closing tutorial.
    void Play(bool byPlayer);
    void ConfirmSlot();
    void ConfirmForceUnlock();

    Equip equip_;
    int usableSlots_ = 3;
    bool gameStarted_ = false;

    engine::RefPtr<engine::LabelTTF> itemDescription_;
    engine::RefPtr<engine::Sprite> itemTitle_;
    engine::RefPtr<engine::Sprite> itemSelected_[kItemCount];
    engine::RefPtr<engine::MenuItem> items_[kItemCount];
    engine::RefPtr<engine::LabelBMFont> priceLabels_[kItemCount];
    engine::RefPtr<engine::MenuItem> unlockItem_;
    engine::RefPtr<engine::MenuItem> inventoryLocked_;
    // The five menu items SetMenuEnabled switches, in this order.
    engine::RefPtr<engine::MenuItem> menuQuest_;
    engine::RefPtr<engine::MenuItem> menuGift_;
    engine::RefPtr<engine::MenuItem> menuPlay_;
    engine::RefPtr<engine::MenuItem> tutorial_;
    engine::RefPtr<engine::MenuItem> kakao_;

    engine::Menu* slotMenu_ = nullptr;  // a child
    engine::MenuItemSprite* slots_[kSlotCount] = {};
    engine::SpriteBatchNode* badges_[2] = {};  // children while shown
};

using EquipLayerLoader = LayoutScreenLoader<EquipLayer>;

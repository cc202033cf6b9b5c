/*
 * Builds the picture of one shop row and rewrites it when the table reuses the cell for another
 * row. Fill creates the children once, mostly without content, and ends by calling Refresh, which
 * finds them by tag and writes what depends on the tab and row. New and reused cells therefore get
 * their contents through the same code. A child whose look varies by offer needs a tag in Fill and
 * a matching step in Refresh.
 */
#include "Scenes/Shop/ShopTableViewCell.h"

#include <utility>

#include "Framework/Utility.h"
#include "Scenes/Shop/ShopOffers.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// The row is 518 x 125 points, placed by its bottom-left corner; positions are in the row. The
// icon stands on the left, the bonus badge over the middle; below it the amount on its plate and
// the gem price; the buy button on the right, its right edge at 500.
constexpr float kIconX = 70, kIconY = 62;
constexpr float kAmountX = 136, kAmountY = 38;  // the amount's left edge, on its plate
constexpr float kAmountPlateX = 183;            // the plate's centre, at the amount's height
constexpr float kBadgeX = 259, kBadgeY = 94;
constexpr float kTopazX = 262, kPriceX = 280;  // gem icon and its " X 50", at the amount's height
constexpr float kMenuY = 62;                   // the buy button's menu, in the row
constexpr float kBuyX = 500;                   // the buy button's right edge
constexpr float kAmountFontSize = 21;
const engine::Color3B kAmountColor{255, 255, 0};
constexpr const char* kAmountFont = "Helvetica";
constexpr const char* kPriceFont = "Fonts/shop_price.fnt";
constexpr const char* kAmountPlateName = "amountPlate";

// A price of 50 gives " X 50"; the leading space keeps the text off the gem icon.
std::string PriceText(int price) {
    return " X " + Utility::AddComma(price);
}

}  // namespace

std::string ShopTableViewCell::BuyButtonName(int row) {
    return "buy" + std::to_string(row);
}

ShopTableViewCell* ShopTableViewCell::create() {
    auto* cell = new ShopTableViewCell;
    cell->init();
    cell->autorelease();
    return cell;
}

// Meant for a cell that has no children yet: it adds without removing, so a second call would
// leave two of each child under the same tags.
void ShopTableViewCell::Fill(int tab, int row, engine::MenuItem::Callback onBuy) {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("cell_02.png");
    background->setAnchorPoint(engine::Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background, 0, kBackgroundTag);

    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(ShopOffers::IconFrame(tab));
    icon->setPosition(kIconX, kIconY);
    addChild(icon, 1, kIconTag);

    engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("shop_amount_bg.png");
    plate->setPosition(kAmountPlateX, kAmountY);
    plate->setName(kAmountPlateName);
    // The plate has a name but no tag, because Refresh never changes it. Its order 1 keeps it
    // under the amount, which is added at 2.
    addChild(plate, 1);

    engine::LabelTTF* amount = engine::LabelTTF::create("", kAmountFont, kAmountFontSize);
    // Anchored at the left edge, so a longer number grows to the right and its start stays in
    // place on the plate.
    amount->setAnchorPoint(engine::Vec2(0, 0.5f));
    amount->setPosition(kAmountX, kAmountY);
    amount->setColor(kAmountColor);
    amount->setName("amount");
    addChild(amount, 2, kAmountTag);

    // Created without a frame, since the first row of a tab has no badge; Refresh sets the frame
    // and shows or hides the sprite.
    engine::Sprite* badge = engine::Sprite::create();
    badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    badge->setPosition(kBadgeX, kBadgeY);
    addChild(badge, 3, kBadgeTag);

    engine::Sprite* topaz = engine::Sprite::createWithSpriteFrameName("shop_topaz.png");
    topaz->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    topaz->setPosition(kTopazX, kAmountY);
    addChild(topaz, 1, kTopazTag);

    engine::LabelBMFont* price = engine::LabelBMFont::create("", kPriceFont);
    price->setAnchorPoint(engine::Vec2(0, 0.5f));
    price->setPosition(kPriceX, kAmountY);
    price->setName("price");
    addChild(price, 1, kPriceTag);

    auto* buy = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("btn_buy_01.png"),
        engine::Sprite::createWithSpriteFrameName("btn_buy_02.png"), std::move(onBuy));
    buy->setAnchorPoint(engine::Vec2(1, 0.5f));
    // The position is relative to the menu, which stands at (0, 62), so the button's right edge is
    // at (500, 62) in the row, about half of its 125 points of height.
    buy->setPosition(kBuyX, 0);
    engine::Menu* menu = engine::Menu::create(buy);
    menu->setPosition(0, kMenuY);
    addChild(menu, 4, kMenuTag);

    Refresh(tab, row);
}

void ShopTableViewCell::Refresh(int tab, int row) {
    const ShopOffer* offer = ShopOffers::Get(tab, row);
    // For an unknown tab or row the cell keeps what it showed before; a cell fresh from Fill keeps
    // its empty labels.
    if (offer == nullptr) return;
    // The casts yield null for a child that is absent or of another type, and that part is then
    // skipped, so Refresh does not crash on a cell that was never filled.
    if (auto* icon = dynamic_cast<engine::Sprite*>(getChildByTag(kIconTag)))
        icon->setDisplayFrameWithName(ShopOffers::IconFrame(tab));
    if (auto* amount = dynamic_cast<engine::LabelTTF*>(getChildByTag(kAmountTag)))
        amount->setString(Utility::AddComma(offer->amount));
    if (auto* badge = dynamic_cast<engine::Sprite*>(getChildByTag(kBadgeTag))) {
        const std::string frame = ShopOffers::BadgeFrame(tab, row);
        // Visibility is set on each refresh because a reused cell may still carry another row's
        // badge. Moving from row 1 to row 0, the frame name becomes empty and the badge is hidden
        // with its old picture left in place.
        badge->setVisible(row != 0 && !frame.empty());
        if (!frame.empty()) badge->setDisplayFrameWithName(frame);
    }
    if (auto* price = dynamic_cast<engine::LabelBMFont*>(getChildByTag(kPriceTag)))
        price->setString(PriceText(offer->price));
    if (engine::Node* menu = getChildByTag(kMenuTag)) {
        // The button moves to the new row with the cell: one built for row 0 and reused for row 4
        // changes from "buy0" to "buy4", and its tag from 0 to 4.
        for (engine::Node* child : menu->getChildren()) {
            child->setTag(row);
            child->setName(BuyButtonName(row));
        }
    }
}

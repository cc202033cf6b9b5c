/*
 * Builds the row of a quest list once and then only changes what it shows. `create` makes every
 * picture, label and button up front, including those that exclude each other, and `Refresh` finds
 * them by tag, sets their texts and switches their visibility. Tags, z-orders and the order of the
 * visibility rules therefore have to agree between `Build` and `Refresh`. The cell decides nothing
 * about quests: it shows the `State` it is given and passes presses to the callback.
 */
#include "Scenes/Quest/QuestTableViewCell.h"

#include <cstdio>
#include <utility>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// Positions in the row (points), from its bottom-left corner; the row's background is the
// cell's first child, and the title and the reward button are placed from its size.
constexpr float kIconX = 14;
constexpr float kTitleFontSize = 22;
constexpr float kTitleFirstWidth = 300, kTitleFirstHeight = 50;  // the box it is made with
constexpr float kTitleWidth = 280, kTitleHeight = 65;            // the box it is shown in
constexpr float kTitleOffsetX = 10, kTitleBelowTop = 15;
constexpr float kSuccessX = 270, kSuccessY = 80;
constexpr float kDetailX = 420, kDetailY = 10;
constexpr float kRewardRightMargin = 7, kRewardY = 5;
constexpr float kProgressBgX = 320, kProgressBgY = 15;
// The label is anchored at its bottom-right corner, so with a width of 300 it spans x 85 to 385
// and its centred text sits around x = 235.
constexpr float kProgressX = 385, kProgressY = 0;
constexpr float kProgressWidth = 300, kProgressHeight = 41;
constexpr float kProgressFontSize = 20;
const engine::Color3B kProgressColor{255, 255, 0};
constexpr const char* kFont = "Helvetica-Bold";

// A picture named after its role, as the state dump lists it.
engine::Sprite* Frame(const char* frame, const engine::Vec2& anchor, const char* name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setAnchorPoint(anchor);
    sprite->setName(name);
    return sprite;
}

// Anchored at the bottom-right corner, so a button's position is its right edge and its bottom. A
// null `disabled` leaves the button without a third picture.
engine::MenuItemSprite* Button(const char* normal, const char* selected, const char* disabled,
                               int tag, engine::MenuItem::Callback onButton) {
    auto* item = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName(normal),
        engine::Sprite::createWithSpriteFrameName(selected),
        disabled ? engine::Sprite::createWithSpriteFrameName(disabled) : nullptr,
        std::move(onButton));
    item->setAnchorPoint(engine::Vec2(1, 0));
    item->setTag(tag);
    return item;
}

// Null for a missing parent, a missing child or a child of another type, so lookups can be chained
// and tested once at the end.
template <class T>
T* Child(engine::Node* parent, int tag) {
    return parent != nullptr ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

void Show(engine::Node* node, bool shown) {
    if (node != nullptr) node->setVisible(shown);
}

}  // namespace

QuestTableViewCell* QuestTableViewCell::create(engine::MenuItem::Callback onButton) {
    auto* cell = new QuestTableViewCell;
    cell->init();
    cell->Build(std::move(onButton));
    cell->autorelease();
    return cell;
}

// The background goes in first because its size places the title, the reward and skip buttons, and
// the vertical middle of the icon and covers.
void QuestTableViewCell::Build(engine::MenuItem::Callback onButton) {
    engine::Sprite* background = Frame("popup_item_bg.png", engine::Vec2(0, 0), "background");
    addChild(background);
    const engine::Size size = background->getContentSize();
    const float middle = size.height / 2;

    engine::Sprite* icon = Frame("step_1.png", engine::Vec2(0, 0.5f), "icon");
    icon->setPosition(kIconX, middle);
    addChild(icon, 1, kIconTag);

    engine::LabelTTF* title = engine::LabelTTF::create(
        "", kFont, kTitleFontSize, engine::Size(kTitleFirstWidth, kTitleFirstHeight),
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setDimensions(engine::Size(kTitleWidth, kTitleHeight));
    title->setAnchorPoint(engine::Vec2(0.5f, 1));
    // Anchored at the top centre, the title hangs down from this point. On a background of 518 x
    // 143 that is (269, 128), and the 280 x 65 box reaches from x 129 to 409 and down to y 63.
    title->setPosition(size.width * 0.5f + kTitleOffsetX, size.height - kTitleBelowTop);
    title->setName("title");
    addChild(title, 1, kTitleTag);

    engine::Sprite* progressBg = Frame("quest_bg02.png", engine::Vec2(1, 0), "progressBg");
    progressBg->setPosition(kProgressBgX, kProgressBgY);
    addChild(progressBg, 1, kProgressBgTag);
    engine::LabelTTF* progress = engine::LabelTTF::create(
        "", kFont, kProgressFontSize, engine::Size(kProgressWidth, kProgressHeight),
        engine::TextHAlignment::Center, engine::TextVAlignment::Top);
    progress->setAnchorPoint(engine::Vec2(1, 0));
    progress->setPosition(kProgressX, kProgressY);
    progress->setColor(kProgressColor);
    progress->setName("progress");
    addChild(progress, 2, kProgressTag);

    engine::Sprite* success = Frame("quest_success_text.png", engine::Vec2(0.5f, 0.5f), "success");
    success->setPosition(kSuccessX, kSuccessY);
    addChild(success, 2, kSuccessTag);

    // `onButton` is copied for each button, not moved, since all three need it.
    auto* detail =
        Button("btn_detail_n.png", "btn_detail_s.png", nullptr, kDetailButtonTag, onButton);
    detail->setPosition(kDetailX, kDetailY);
    auto* reward = Button("btn_reward_n.png", "btn_reward_s.png", "btn_reward_d.png",
                          kRewardButtonTag, onButton);
    reward->setPosition(size.width - kRewardRightMargin, kRewardY);
    auto* pass = Button("btn_pass_n.png", "btn_pass_s.png", nullptr, kPassButtonTag, onButton);
    // The same spot as the reward button. This works because `Refresh` never shows both: the rule
    // that shows the reward also hides the skip.
    pass->setPosition(size.width - kRewardRightMargin, kRewardY);
    engine::Menu* menu = engine::Menu::create(detail, reward, pass);
    // With the menu at the row's origin, the button positions are row coordinates.
    menu->setPosition(0, 0);
    addChild(menu, 3, kMenuTag);

    // The covers lie over everything but the buttons of a claimed quest's cover, which hides them.
    engine::Sprite* cover = Frame("quest_befor.png", engine::Vec2(0, 0.5f), "cover");
    cover->setPosition(0, middle);
    // At 4 it lies above the menu at 3, so the cover of a later level's quest is drawn over the
    // buttons too.
    addChild(cover, 4, kCoverTag);
    engine::Sprite* dim = Frame("quest_dim_bg.png", engine::Vec2(0, 0.5f), "dim");
    dim->setPosition(0, middle);
    // At 2 it stays under the menu, so the detail button of a claimed quest is not dimmed. It is
    // added after the progress and success children of the same z-order and so is drawn over them.
    addChild(dim, 2, kDimTag);
}

// Can be called again on the same cell for another quest, so it sets each switchable child anew
// and lets nothing carry over from the last state.
void QuestTableViewCell::Refresh(unsigned row, const State& state) {
    char frame[32];
    std::snprintf(frame, sizeof frame, "step_%d.png", state.level);
    if (auto* icon = Child<engine::Sprite>(this, kIconTag)) icon->setDisplayFrameWithName(frame);
    if (auto* title = Child<engine::LabelTTF>(this, kTitleTag)) title->setString(state.title);
    if (auto* progress = Child<engine::LabelTTF>(this, kProgressTag))
        progress->setString(state.progress);

    engine::Node* menu = getChildByTag(kMenuTag);
    engine::Node* detail = Child<engine::Node>(menu, kDetailButtonTag);
    engine::Node* reward = Child<engine::Node>(menu, kRewardButtonTag);
    engine::Node* pass = Child<engine::Node>(menu, kPassButtonTag);
    // The names follow the row shown, so they have to change whenever the cell is given another
    // row.
    if (detail) detail->setName(DetailButtonName(row));
    if (reward) reward->setName(RewardButtonName(row));
    if (pass) pass->setName(PassButtonName(row));

    engine::Node* cover = getChildByTag(kCoverTag);
    engine::Node* progressBg = getChildByTag(kProgressBgTag);
    engine::Node* progress = getChildByTag(kProgressTag);
    engine::Node* dim = getChildByTag(kDimTag);
    engine::Node* success = getChildByTag(kSuccessTag);
    // The order the states are set in matters: each later rule wins over an earlier one.
    Show(cover, true);
    Show(pass, true);
    Show(reward, false);
    Show(progressBg, false);
    Show(progress, false);
    Show(dim, false);
    Show(success, false);
    // Success also lifts the cover, even from a quest of a later level.
    if (state.success) {
        Show(reward, true);
        Show(pass, false);
        Show(cover, false);
        Show(success, true);
    }
    // Only the cover changes here: an open quest of the current level keeps the skip button from
    // the defaults.
    if (state.currentLevel) Show(cover, false);
    // Independent of the other flags, so a claimed quest still shows its progress, under the dim
    // picture.
    if (state.cumulative) {
        Show(progressBg, true);
        Show(progress, true);
    }
    // Has to come last. For a quest both succeeded and claimed, the success rule has shown the
    // reward button and the success text, and this takes them away; the skip button stays hidden
    // from before, which leaves only the detail button.
    if (state.rewarded) {
        Show(dim, true);
        Show(reward, false);
        Show(success, false);
    }
}

// Built from the table row, not the quest number: row 3 gives "detail3".
std::string QuestTableViewCell::DetailButtonName(unsigned row) {
    return "detail" + std::to_string(row);
}

std::string QuestTableViewCell::RewardButtonName(unsigned row) {
    return "reward" + std::to_string(row);
}

std::string QuestTableViewCell::PassButtonName(unsigned row) {
    return "pass" + std::to_string(row);
}

/*
 * Builds one mailbox row and refills it each time the table reuses it. `create` lays out the fixed
 * parts once, with empty labels; `Refresh` then finds them by tag and puts in the message's date,
 * texts and button state. The row number travels in the receive button's user data, which lets the
 * mailbox learn from a pressed button which gift is meant.
 */
#include "Scenes/MessageBox/MessageBoxTableViewCell.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <utility>

#include "Framework/UI/DisplayText.h"
#include "Platform/Message.h"
#include "engine/base/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

namespace {

// Positions in the 516 x 150 row (points), from its bottom-left corner; everything is placed by
// its bottom-left corner.
constexpr float kIconX = 8, kIconY = 25;
constexpr float kDateX = 25, kDateY = 6, kDateWidth = 100, kDateHeight = 20, kDateFontSize = 16;
// The date's 100 points end at x 125, where the title and the text begin; both end at 405, short
// of the button at 430. The title covers y 50 to 130 and the text 10 to 60, so their boxes overlap
// by 10 points and rely on the centred text staying clear.
constexpr float kTitleX = 125, kTitleY = 50, kTitleWidth = 280, kTitleHeight = 80;
constexpr float kTitleFontSize = 24;
constexpr float kTextX = 125, kTextY = 10, kTextWidth = 280, kTextHeight = 50;
constexpr float kTextFontSize = 18;
constexpr float kMenuX = 430, kMenuY = 6;
const engine::Color3B kDateColor{164, 113, 82};
const engine::Color3B kTitleColor{255, 255, 0};
constexpr const char* kFont = "Helvetica";

// The fixed box makes the text wrap and centre inside it, so a change of string does not move the
// label.
engine::LabelTTF* Label(float size, float width, float height, const char* name) {
    engine::LabelTTF* label =
        engine::LabelTTF::create("", kFont, size, engine::Size(width, height),
                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setName(name);
    return label;
}

// Null comes back for a null parent, an unused tag or a child of another type, so lookups can be
// nested and need one check at the end.
template <class T>
T* Child(engine::Node* parent, int tag) {
    return parent != nullptr ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

}  // namespace

MessageBoxTableViewCell* MessageBoxTableViewCell::create(engine::MenuItem::Callback onReceive) {
    auto* cell = new MessageBoxTableViewCell;
    cell->init();
    cell->Build(std::move(onReceive));
    cell->autorelease();
    return cell;
}

// Called once for each cell, as a second call would add every part again. The labels and the menu
// get tags because `Refresh` keeps no pointers to them.
void MessageBoxTableViewCell::Build(engine::MenuItem::Callback onReceive) {
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("popup_item_bg.png");
    background->setAnchorPoint(engine::Vec2(0, 0));
    addChild(background);
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("gift_icon_enable.png");
    icon->setAnchorPoint(engine::Vec2(0, 0));
    icon->setPosition(kIconX, kIconY);
    icon->setName("giftIcon");
    addChild(icon);

    engine::LabelTTF* title = Label(kTitleFontSize, kTitleWidth, kTitleHeight, "title");
    title->setPosition(kTitleX, kTitleY);
    title->setColor(kTitleColor);
    addChild(title, 1, kTitleTag);
    engine::LabelTTF* text = Label(kTextFontSize, kTextWidth, kTextHeight, "text");
    text->setPosition(kTextX, kTextY);
    addChild(text, 1, kTextTag);

    // Normal, selected and disabled pictures: the last is what a received gift shows after
    // `setEnabled(false)`.
    auto* receive = engine::MenuItemSprite::create(
        engine::Sprite::createWithSpriteFrameName("btn_receive_gift_n.png"),
        engine::Sprite::createWithSpriteFrameName("btn_receive_gift_s.png"),
        engine::Sprite::createWithSpriteFrameName("btn_receive_gift_d.png"), std::move(onReceive));
    receive->setAnchorPoint(engine::Vec2(0, 0));
    // With its corner at the menu's origin, the button stands exactly where the menu is put.
    receive->setPosition(0, 0);
    receive->setTag(kReceiveButtonTag);
    engine::Menu* menu = engine::Menu::create(receive);
    menu->setPosition(kMenuX, kMenuY);
    addChild(menu, 2, kMenuTag);
}

// Gives the day in the device's time zone: 86400000 ms is 86400 s, which is 1970/01/02 in UTC. On
// failure `text` is left untouched.
bool MessageBoxTableViewCell::DateText(long long milliseconds, std::string* text) {
    const long long seconds = milliseconds / 1000;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Comparing after the cast catches a `time_t` too narrow for the value: with 32 bits,
    // 4294967296 s would wrap to 0 and pass for 1970. `localtime_r` gives null when the year does
    // not fit.
    if (static_cast<long long>(time) != seconds || localtime_r(&time, &local) == nullptr)
        return false;
    char buffer[64];
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 70, 0 and 2 print as 1970/01/02.
    std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    *text = buffer;
    return true;
}

void MessageBoxTableViewCell::SetDate(long long milliseconds) {
    // The date label comes and goes with the time it can show.
    engine::LabelTTF* date = Child<engine::LabelTTF>(this, kDateTag);
    std::string text;
    if (!DateText(milliseconds, &text)) {
        // A reused cell may still carry the date of the row it showed before.
        if (date) date->removeFromParentAndCleanup(true);
        return;
    }
    if (date == nullptr) {
        date = Label(kDateFontSize, kDateWidth, kDateHeight, "date");
        date->setPosition(kDateX, kDateY);
        date->setColor(kDateColor);
        addChild(date, 1, kDateTag);
    }
    date->setString(text);
}

// Everything that differs between rows has to be set here, or a reused cell would show part of its
// previous gift. The title's limit is 2 * 280 - 24 = 536 points: two lines less one font size,
// which leaves space for the gap wrapping can leave at the end of the first line.
void MessageBoxTableViewCell::Refresh(unsigned row, const GamePlatforms::Message& message,
                                      bool received) {
    SetDate(message.GetDateCreated());
    // Server texts: whatever their bytes, one clean line each (the title may take two lines of
    // its box, the text one).
    if (auto* title = Child<engine::LabelTTF>(this, kTitleTag))
        title->setString(DisplayText::OneLine(message.GetMessage(), kFont, kTitleFontSize,
                                              kTitleWidth * 2 - kTitleFontSize));
    if (auto* text = Child<engine::LabelTTF>(this, kTextTag))
        text->setString(
            DisplayText::OneLine(message.GetMessageContent(), kFont, kTextFontSize, kTextWidth));
    if (auto* receive = Child<engine::MenuItem>(getChildByTag(kMenuTag), kReceiveButtonTag)) {
        // The pointer holds the row number itself, not an address, so it must not be dereferenced
        // or freed; row 0 is stored as null.
        receive->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(row)));
        receive->setName(ReceiveButtonName(row));
        // Set both ways, since a reused button may have been disabled for a received gift.
        receive->setEnabled(!received);
    }
}

std::string MessageBoxTableViewCell::ReceiveButtonName(unsigned row) {
    return "receive" + std::to_string(row);
}

// Undoes the cast made in `Refresh`, so it means something only for a button filled there;
// `button` must not be null.
unsigned MessageBoxTableViewCell::RowOf(const engine::Node* button) {
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(button->getUserData()));
}

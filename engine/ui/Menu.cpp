/*
 * Turns touches into presses of menu items and lines items up in a column or a row. While on stage
 * the menu follows one touch at a time: `onTouchBegan` claims it and selects the item under it,
 * moves switch the highlight, and `onTouchEnded` activates the item if the touch is still on it.
 * `selectedItem_` and `trackedTouch_` are set together and cleared together by `forgetTouch`.
 */
#include "engine/ui/Menu.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create() {
    return create(std::vector<MenuItem*>{});
}

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu;
    menu->init();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    if (Director* d = Director::existingInstance()) setContentSize(d->getWinSize());
    setCascadeColorEnabled(true);
    return true;
}

Menu::~Menu() {
    unregisterHandler();
}

void Menu::onChildAdded(Node* child) {
    // Only logged: the child stays, and the align methods give it a place, but `itemForTouch`
    // passes over it.
    if (!dynamic_cast<MenuItem*>(child)) log("Menu: a child that is not a menu item was added");
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling in mid-press drops the touch, so its end activates nothing.
    if (!enabled) forgetTouch();
}

void Menu::setHandlerPriority(int priority) {
    priority_ = priority;
    // The dispatcher got the old priority at registration, so the handler is added anew. Off stage
    // the value just waits for the next `registerHandler`.
    if (registered_) {
        unregisterHandler();
        registerHandler();
    }
}

void Menu::onEnter() {
    Node::onEnter();
    registerHandler();
}

void Menu::onExit() {
    unregisterHandler();
    forgetTouch();
    Node::onExit();
}

void Menu::registerHandler() {
    if (registered_) return;
    if (Director* d = Director::existingInstance()) {
        d->getTouchDispatcher()->addTargetedHandler(this, this, priority_, true);
        registered_ = true;
    }
}

void Menu::unregisterHandler() {
    if (!registered_) return;
    registered_ = false;
    // The handler was registered as the touch-handler part of the menu, which sits at another
    // address than the node part: remove it by that same pointer.
    if (Director* d = Director::existingInstance())
        d->getTouchDispatcher()->removeHandler(static_cast<TouchTargetHandler*>(this));
}

void Menu::forgetTouch() {
    // `onTouchMoved` may have unselected the item already, hence the test.
    if (selectedItem_ && selectedItem_->isSelected()) selectedItem_->unselected();
    selectedItem_ = nullptr;
    trackedTouch_ = nullptr;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Vec2 point = touch->getLocation();
    // Goes from the last child back, so the one drawn on top wins where items overlap. Hidden and
    // disabled items do not block those beneath.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(point))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second touch is refused while one is tracked and stays free for other handlers.
    if (!enabled_ || !isVisible() || trackedTouch_) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    trackedTouch_ = touch;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (touch != trackedTouch_ || !selectedItem_) return;
    // Sliding onto another item does not select that one; sliding back highlights the first again.
    const bool on = itemForTouch(touch) == selectedItem_.get();
    if (on && !selectedItem_->isSelected())
        selectedItem_->selected();
    else if (!on && selectedItem_->isSelected())
        selectedItem_->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (touch != trackedTouch_) return;
    // Holds the item, because `forgetTouch` clears `selectedItem_` before `activate` runs.
    // Clearing first means the callback finds the menu idle and the item unselected.
    RefPtr<MenuItem> item = selectedItem_;
    const bool fire = item && itemForTouch(touch) == item.get();
    forgetTouch();
    if (fire && enabled_) {
        RefPtr<Menu> keep(this);  // the callback may remove the menu
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (touch == trackedTouch_) forgetTouch();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starts at minus one padding because the loop adds one too many. Heights 40 and 60 with
    // padding 10 give 110, so y starts at 55 and the centres land at 35 and -25, around the menu's
    // origin.
    float height = -padding;
    for (Node* child : children_)
        height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height / 2;
    for (Node* child : children_) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h / 2));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* child : children_)
        width += child->getContentSize().width * child->getScaleX() + padding;
    // The same sum from left to right: widths 40 and 60 with padding 10 start at -55 and put the
    // centres at -35 and 25.
    float x = -width / 2;
    for (Node* child : children_) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w / 2, 0));
        x += w + padding;
    }
}

}  // namespace engine

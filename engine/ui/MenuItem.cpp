/*
 * Keeps a button's enabled and selected flags and runs its callback; nothing here draws either
 * flag, and MenuItemSprite overrides the virtual methods to show them.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem;
    item->init();
    item->callback_ = std::move(callback);
    item->autorelease();
    return item;
}

bool MenuItem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    return true;
}

void MenuItem::setEnabled(bool enabled) {
    // Goes through the virtual unselected(), which runs while enabled_ still has its old value.
    if (!enabled && selected_) unselected();
    enabled_ = enabled;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (a screen closing itself): keep it alive until it returns.
    RefPtr<MenuItem> keep(this);
    // Runs a copy, because the callback may call setCallback() and replace the function being run.
    Callback callback = callback_;
    callback(this);
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

}  // namespace engine

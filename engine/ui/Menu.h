#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class MenuItem;

/// A node that holds menu items and turns touches into their activation. While on stage it is a
/// targeted touch handler at `kHandlerPriority` that swallows the touches it claims, so a button
/// is served before any multi-touch layer and before scroll or table views at priority 0.
///
/// A touch that lands on an enabled, visible item is claimed and the item is selected; the item
/// stays selected while the finger is on it, is unselected when it slides off and selected again
/// when it comes back. Lifting the finger on the item activates it (its callback fires); lifting
/// it anywhere else, a cancelled touch, or the item being disabled meanwhile fires nothing. Only
/// the item the finger came down on can fire, and one touch at a time is followed. A touch that
/// lands on no enabled item is not claimed and goes on to the handlers below.
class Menu : public Node, public TouchTargetHandler {
public:
    /// The menu's touch priority: lower than the default 0 of layers and views, so menus win.
    static constexpr int kHandlerPriority = -128;

    /// An empty menu covering the window, positioned by its bottom-left corner at (0, 0).
    static Menu* create();
    /// A menu with `items` (null entries skipped).
    static Menu* create(const std::vector<MenuItem*>& items);
    template <class... I>
    static Menu* create(MenuItem* first, I*... rest) {
        return create(std::vector<MenuItem*>{first, rest...});
    }
    bool init() override;
    ~Menu() override;

    /// A switched-off menu claims no touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// The touch priority while on stage (default `kHandlerPriority`).
    void setHandlerPriority(int priority);
    int getHandlerPriority() const { return priority_; }

    /// Places the items in a column, centred on the menu's origin, `padding` points apart.
    void alignItemsVerticallyWithPadding(float padding);
    /// Places the items in a row, centred on the menu's origin, `padding` points apart.
    void alignItemsHorizontallyWithPadding(float padding);

    /// The item being pressed now, or null.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    Menu() = default;
    void onChildAdded(Node* child) override;

private:
    bool enabled_ = true;
    int priority_ = kHandlerPriority;
    bool registered_ = false;
    RefPtr<MenuItem> selectedItem_;  // the item the tracked touch came down on
    const Touch* trackedTouch_ = nullptr;

    /// The top enabled, visible item under the touch, or null.
    MenuItem* itemForTouch(const Touch* touch) const;
    void registerHandler();
    void unregisterHandler();
    void forgetTouch();
};

}  // namespace engine

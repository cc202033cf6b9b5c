#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// A button in a `Menu`. The menu selects it while a finger rests on it and activates it when the
/// finger lifts inside it; activating an enabled item calls its callback with the item as sender.
/// A disabled item is never selected or activated. Tag and user data are the node's.
class MenuItem : public Node {
public:
    /// What an activated item calls; `sender` is the item.
    using Callback = std::function<void(Ref* sender)>;

    /// An item of no size with `callback` (may be empty).
    static MenuItem* create(Callback callback = nullptr);
    bool init() override;

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getCallback() const { return callback_; }

    bool isEnabled() const { return enabled_; }
    /// Switching an item off also unselects it.
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    /// The finger came onto the item.
    virtual void selected();
    /// The finger left the item or lifted.
    virtual void unselected();
    /// Calls the callback when the item is enabled.
    virtual void activate();

    /// The item's rectangle in its parent's space.
    Rect rect() const { return boundingBox(); }
    /// True when `worldPoint` (design points) lies on the item's content.
    bool containsWorldPoint(const Vec2& worldPoint) const;

protected:
    MenuItem() = default;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

}  // namespace engine

#pragma once

#include <functional>

#include "engine/ui/MenuItem.h"

namespace engine {

class Ref;

/// What a menu item calls when it is activated, and what a timeline callback key calls; `sender`
/// is the item, or for a callback key the node the key belongs to.
using MenuCallback = MenuItem::Callback;
/// What a control calls; `sender` is the control, `event` one of its event codes (an edit box:
/// `EditBox::ControlEvent`).
using ControlCallback = std::function<void(Ref* sender, int event)>;

/// What a layout's owner implements to give the layout's selector names their handlers.
class LayoutSelectorResolver {
public:
    virtual ~LayoutSelectorResolver();

    /// The handler of a menu selector (or of a timeline callback key) named `selectorName` for
    /// `target` (the owner or the layout's root node), or an empty function for none.
    virtual MenuCallback onResolveMenuItemSelector(Ref* target, const char* selectorName) = 0;
    /// The handler of a control selector, or an empty function for none (the default).
    virtual ControlCallback onResolveControlSelector(Ref* target, const char* selectorName);
};

}  // namespace engine

/*
 * Walks a subtree recursively, switching off buttons and touch layers and noting each in
 * `disabled_`, which `RestoreDisable` plays back. Several locks may add to the same list before
 * one restore empties it.
 */
#include "Framework/UI/Touch.h"

#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transition.h"
#include "engine/ui/MenuItem.h"

Touch::~Touch() = default;

engine::Scene* Touch::VisibleScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // With no running scene the cast gives null and null is returned, which `LockBelow` accepts.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene))
        return transition->getInScene();
    return scene;
}

void Touch::_SetDisableWithRunningScene(engine::Node* node) {
    LockBelow(node, nullptr);
}

void Touch::LockBelow(engine::Node* node, const engine::Node* except) {
    if (node == nullptr || node == except) return;
    if (auto* item = dynamic_cast<engine::MenuItem*>(node)) {
        // If one pop-up has locked a button and a second opens above it, the second skips that
        // button, so closing the second leaves it off until the first restores.
        if (item->isEnabled()) {
            disabled_.emplace_back(engine::RefPtr<engine::Ref>(item), true);
            item->setEnabled(false);
        }
    }
    if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
        if (layer->isTouchEnabled()) {
            disabled_.emplace_back(engine::RefPtr<engine::Ref>(layer), true);
            layer->setTouchEnabled(false);
        }
    }
    // A copy: nothing here changes the tree, but a child's switch may run code that does.
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children)
        LockBelow(child, except);
}

void Touch::RestoreDisable() {
    for (auto& [object, enabled] : disabled_) {
        if (auto* item = dynamic_cast<engine::MenuItem*>(object.get()))
            item->setEnabled(enabled);
        else if (auto* layer = dynamic_cast<engine::Layer*>(object.get()))
            layer->setTouchEnabled(enabled);
    }
    // Emptying the list makes a repeated call do nothing; `MsgBox` relies on this, restoring in
    // `Destroy`, `onExit` and its destructor.
    disabled_.clear();
}

#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

/// The touch lock a modal pop-up mixes in: it switches off every enabled button and every
/// touch-enabled layer of a subtree and later gives exactly those back their state. Objects that
/// were already off are not recorded, so they stay off after the restore. Each lock restores only
/// what it switched off itself, so pop-ups can stack.
class Touch {
public:
    virtual ~Touch();

    /// Switches off `node` and its descendants, depth first, the node before its children: an
    /// enabled menu item is disabled, a layer with touch on has its touch switched off.
    void _SetDisableWithRunningScene(engine::Node* node);
    /// The same, leaving `except` and its subtree alone (a pop-up's own buttons, when it enters
    /// the stage again with its layout already read).
    void LockBelow(engine::Node* node, const engine::Node* except);
    /// The scene the player sees, which a pop-up locks: the running scene, or the incoming one
    /// while a transition runs.
    static engine::Scene* VisibleScene();
    /// Gives every recorded object back its recorded state, then forgets the records.
    void RestoreDisable();

    /// How many objects this lock holds switched off.
    size_t GetDisabledCount() const { return disabled_.size(); }

private:
    // Each object switched off, with the enabled state it had. Retained, so that an object removed
    // meanwhile is still safe to restore.
    std::vector<std::pair<engine::RefPtr<engine::Ref>, bool>> disabled_;
};

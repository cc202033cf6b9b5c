#pragma once

#include <cstddef>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class LayoutAnimationManager;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

/// A layout's root node together with the animation manager that plays the layout's named
/// timelines ("volcano", "idle"...). Callers run timelines through `GetAnimationManager()` and
/// may become its delegate to hear when one completes (clearing it before they go).
class LayoutAnimationObject : public engine::Node {
public:
    /// Wraps `root` and `manager` (autoreleased). A root that is not a sprite, or a sprite when
    /// `batchTexture` is empty, becomes the child; a sprite root with a batch texture goes into a
    /// sprite-batch node on that texture, which becomes the child.
    static LayoutAnimationObject* create(engine::Node* root,
                                         engine::LayoutAnimationManager* manager,
                                         const std::string& batchTexture);
    /// Removes its children and releases the manager.
    ~LayoutAnimationObject() override;

    /// The manager of the layout's timelines (retained).
    engine::LayoutAnimationManager* GetAnimationManager() const { return animationManager_.get(); }
    /// Releases the old manager and retains `manager`.
    void SetAnimationManager(engine::LayoutAnimationManager* manager);
    /// The batch node made for a sprite root, or null.
    engine::SpriteBatchNode* GetSpriteBatchNode() const { return spriteBatchNode_.get(); }
    /// The layout's root when it was added directly, or null.
    engine::Node* GetRootNode() const { return rootNode_.get(); }
    /// The layout's root sprite when it went into the batch node, or null.
    engine::Sprite* GetBatchedRootSprite() const { return batchedRootSprite_.get(); }

    /// Room a batch node made for the root sprite reserves (children).
    static constexpr size_t kBatchCapacity = 29;

protected:
    LayoutAnimationObject() = default;

private:
    bool initWithRoot(engine::Node* root, engine::LayoutAnimationManager* manager,
                      const std::string& batchTexture);

    engine::RefPtr<engine::SpriteBatchNode> spriteBatchNode_;
    engine::RefPtr<engine::Node> rootNode_;
    engine::RefPtr<engine::Sprite> batchedRootSprite_;
    engine::RefPtr<engine::LayoutAnimationManager> animationManager_;
};

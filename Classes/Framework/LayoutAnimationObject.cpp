/*
 * Builds a node around a layout's root and keeps the root and the timelines' manager retained
 * together. create() relies on initWithRoot() to choose between a direct child and a batch node,
 * so a finished object has either its root node or its batched root sprite set, not both. The
 * destructor takes the children down before it lets go of the manager.
 */
#include "Framework/LayoutAnimationObject.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutAnimationManager.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

LayoutAnimationObject* LayoutAnimationObject::create(engine::Node* root,
                                                     engine::LayoutAnimationManager* manager,
                                                     const std::string& batchTexture) {
    auto* object = new LayoutAnimationObject;
    // A failed init deletes the object before it is autoreleased, so the pool never holds a dead
    // pointer.
    if (!object->initWithRoot(root, manager, batchTexture)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

bool LayoutAnimationObject::initWithRoot(engine::Node* root,
                                         engine::LayoutAnimationManager* manager,
                                         const std::string& batchTexture) {
    if (!Node::init()) return false;
    if (root == nullptr) {
        engine::log("LayoutAnimationObject: no root node");
        return false;
    }
    auto* sprite = dynamic_cast<engine::Sprite*>(root);
    if (sprite == nullptr || batchTexture.empty()) {
        rootNode_ = root;
        addChild(root);
    } else {
        spriteBatchNode_ = engine::SpriteBatchNode::create(batchTexture, kBatchCapacity);
        batchedRootSprite_ = sprite;
        spriteBatchNode_->addChild(sprite);
        addChild(spriteBatchNode_.get());
    }
    // The manager is stored without a test: a null one still gives a valid object, whose
    // GetAnimationManager() then returns null.
    animationManager_ = manager;
    return true;
}

LayoutAnimationObject::~LayoutAnimationObject() {
    // Clean-up stops a running timeline, whose action keeps the manager alive.
    removeAllChildrenWithCleanup(true);
    animationManager_ = nullptr;
}

void LayoutAnimationObject::SetAnimationManager(engine::LayoutAnimationManager* manager) {
    animationManager_ = manager;
}

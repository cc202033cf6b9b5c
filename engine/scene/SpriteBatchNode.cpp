/*
 * Builds a node around a shared texture and compares each added child with it. The comparison only
 * writes to the log and never rejects a child.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) log("SpriteBatchNode: no texture %s; the batch has none", file.c_str());
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* batch = new SpriteBatchNode;
    batch->init();
    batch->texture_ = texture;
    // Sets room aside up front; it is not a limit on the number of children.
    batch->children_.reserve(capacity);
    batch->autorelease();
    return batch;
}

void SpriteBatchNode::onChildAdded(Node* child) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log("SpriteBatchNode: a child that is not a sprite was added");
        return;
    }
    // Textures are compared by pointer, at the moment of adding only. A batch without texture or
    // an empty sprite passes silently.
    if (texture_ && sprite->getTexture() && sprite->getTexture() != texture_.get())
        log("SpriteBatchNode: a sprite of %s was added to the batch of %s",
            sprite->getTexture()->getPath().c_str(), texture_->getPath().c_str());
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// A parent for sprites that share one texture (a sheet). Its children are drawn one after the
/// other with that texture, which the renderer merges into one draw call. A child that is not a
/// sprite, or shows another texture, is still drawn but logged: it breaks the batch.
class SpriteBatchNode : public Node {
public:
    /// The default room reserved for children.
    static constexpr size_t kDefaultCapacity = 29;  // children

    /// A batch on the texture of an asset file (through the texture cache). A missing file is
    /// logged and gives a batch without texture, which still draws its children.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture,
                                              size_t capacity = kDefaultCapacity);

    /// The shared texture (retained), or null.
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }

protected:
    SpriteBatchNode() = default;
    void onChildAdded(Node* child) override;

private:
    RefPtr<Texture2D> texture_;
};

}  // namespace engine

#pragma once

#include "engine/layout/NodeLoader.h"

namespace engine {

/// Makes `Layer`s: a layer covers the window and is placed by its bottom-left corner unless the
/// layout says otherwise. Reads `touchEnabled` besides the node properties. Screens derive their
/// loaders from this one:
///
///     class PauseLayerLoader : public engine::LayerLoader {
///     public:
///         static PauseLayerLoader* loader();   // new, autoreleased
///         engine::Node* createNode() override { return PauseLayer::create(); }
///     };
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();
    Node* createNode() override;
    void loadProperties(Node* node, LayoutNodeProperties& properties) override;

protected:
    LayerLoader() = default;
};

}  // namespace engine

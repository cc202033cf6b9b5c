/*
 * Creates layers from layout data and applies touchEnabled before the shared node properties.
 */
#include "engine/layout/LayerLoader.h"

#include "engine/layout/LayoutNodeProperties.h"
#include "engine/scene/Layer.h"

namespace engine {

LayerLoader* LayerLoader::loader() {
    auto* l = new LayerLoader;
    l->autorelease();
    return l;
}

Node* LayerLoader::createNode() {
    return Layer::create();
}

void LayerLoader::loadProperties(Node* node, LayoutNodeProperties& p) {
    bool on = false;
    if (p.getBool("touchEnabled", &on)) {
        // The cast is checked because derived loaders may create other nodes; those get a warning
        // and still load their node properties.
        if (auto* layer = dynamic_cast<Layer*>(node))
            layer->setTouchEnabled(on);
        else
            p.warn("touchEnabled", "the node is not a layer");
    }
    NodeLoader::loadProperties(node, p);
}

}  // namespace engine

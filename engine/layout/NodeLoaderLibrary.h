#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/NodeLoader.h"

namespace engine {

/// The node loaders a layout reader uses, by the class name a layout file writes. Screens register
/// their own loader under their class name next to the defaults.
class NodeLoaderLibrary : public Ref {
public:
    /// An empty library (autoreleased).
    static NodeLoaderLibrary* create();
    /// A library with a loader for every engine node class (autoreleased): Node, Layer,
    /// LayerColor, Sprite, SpriteBatchNode, LabelTTF, LabelBMFont, ProgressTimer, Menu,
    /// MenuItemImage, MenuItemSprite, Scale9Sprite, ScrollView, TableView, EditBox and
    /// ParticleSystem.
    static NodeLoaderLibrary* createWithDefaults();

    /// Registers `loader` (retained) for `className`, replacing a previous one.
    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    /// The loader of `className`, or null.
    NodeLoader* getNodeLoader(const std::string& className) const;

    /// Registers the default loaders (what `createWithDefaults` does).
    void registerDefaultNodeLoaders();

private:
    NodeLoaderLibrary() = default;
    std::unordered_map<std::string, RefPtr<NodeLoader>> loaders_;
};

}  // namespace engine

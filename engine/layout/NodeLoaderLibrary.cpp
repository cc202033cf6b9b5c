/*
 * Maps class names to loader objects and holds a reference to each. Registration overwrites,
 * lookup returns a borrowed pointer, and the default set goes through the same registration call
 * as custom loaders. The order of registrations therefore decides which loader a name ends up
 * with.
 */
#include "engine/layout/NodeLoaderLibrary.h"

#include "engine/base/Log.h"
#include "engine/layout/DefaultNodeLoaders.h"
#include "engine/layout/LayerLoader.h"

namespace engine {

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    auto* l = new NodeLoaderLibrary;
    l->autorelease();
    return l;
}

NodeLoaderLibrary* NodeLoaderLibrary::createWithDefaults() {
    NodeLoaderLibrary* l = create();
    l->registerDefaultNodeLoaders();
    return l;
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    // Keeping null out of the map means that a null from getNodeLoader() can only mean an
    // unregistered name.
    if (!loader) {
        log("NodeLoaderLibrary: null loader for class \"%s\" ignored", className.c_str());
        return;
    }
    loaders_[className] = loader;
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    // Erasing an unknown name does nothing. Otherwise the library's reference goes, which may
    // destroy the loader.
    loaders_.erase(className);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = loaders_.find(className);
    // The caller gets no reference of its own and must retain the loader if it has to outlive a
    // replacement or removal of this entry.
    return it == loaders_.end() ? nullptr : it->second.get();
}

// Replaces custom loaders already registered under these names, so call it before registering
// overrides.
void NodeLoaderLibrary::registerDefaultNodeLoaders() {
    registerNodeLoader("Node", NodeLoader::loader());
    registerNodeLoader("Layer", LayerLoader::loader());
    registerNodeLoader("LayerColor", LayerColorLoader::loader());
    registerNodeLoader("Sprite", SpriteLoader::loader());
    registerNodeLoader("SpriteBatchNode", SpriteBatchNodeLoader::loader());
    registerNodeLoader("LabelTTF", LabelTTFLoader::loader());
    registerNodeLoader("LabelBMFont", LabelBMFontLoader::loader());
    registerNodeLoader("ProgressTimer", ProgressTimerLoader::loader());
    registerNodeLoader("Menu", MenuLoader::loader());
    registerNodeLoader("MenuItemImage", MenuItemImageLoader::loader());
    registerNodeLoader("MenuItemSprite", MenuItemSpriteLoader::loader());
    registerNodeLoader("Scale9Sprite", Scale9SpriteLoader::loader());
    registerNodeLoader("ScrollView", ScrollViewLoader::loader());
    registerNodeLoader("TableView", TableViewLoader::loader());
    registerNodeLoader("EditBox", EditBoxLoader::loader());
    registerNodeLoader("ParticleSystem", ParticleSystemLoader::loader());
}

}  // namespace engine

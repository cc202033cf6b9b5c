#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Layer;
class LayoutAnimationManager;
class Node;
class NodeLoader;
class NodeLoaderLibrary;
class Ref;
}  // namespace engine

class LayoutAnimationObject;

/// Loads layout files (".ccbi" under "ccb/") into screens, and layouts with their timelines as
/// stand-alone animated nodes.
///
/// The owner of a read is asked for every named member and selector of the layout: it implements
/// the layout reader's member assigner and selector resolver (`engine::LayoutMemberAssigner`,
/// `engine::LayoutSelectorResolver`); an owner without them simply binds nothing.
class LayoutHelper {
public:
    /// The z-order argument that keeps a node's default z-order.
    static constexpr int kDefaultZOrder = -11111;

    /// What one read of a screen's layout gives, besides the root added to the screen. The
    /// objects are autoreleased: a screen that keeps one retains it (`LayoutScreen` does).
    struct LayoutRead {
        /// The layout's root, added to the owner; null when the file was not read (and then so
        /// is the animation manager).
        engine::Node* root = nullptr;
        /// The manager of the layout's timelines; a screen becomes its delegate to hear when a
        /// timeline completes.
        engine::LayoutAnimationManager* animationManager = nullptr;
        /// The loaders the layout was read with (the defaults and the screen's own), for a
        /// second read of another layout into the same screen (`AddLayout`).
        engine::NodeLoaderLibrary* loaderLibrary = nullptr;
    };

    /// `CreateLayout`, answering the read's animation manager and loader library too.
    static LayoutRead ReadLayout(const char* file, const char* className,
                                 engine::NodeLoader* loader, engine::Layer* owner, int zOrder);
    /// A second read for the same screen: reads `file` with `library` (a first read's) and
    /// `owner` as the owner, and adds its root to `owner` at `zOrder` (`kDefaultZOrder`: the
    /// default). Returns the root, or null when the file was not read.
    static engine::Node* AddLayout(const char* file, engine::NodeLoaderLibrary* library,
                                   engine::Layer* owner, int zOrder);

    /// Reads `file` with the engine's default loaders plus `loader` registered as `className`,
    /// with `owner` as the owner, and adds the layout's root to `owner` at `zOrder`
    /// (`kDefaultZOrder`: the default). Returns the root, or null when the file was not read.
    static engine::Node* CreateLayout(const char* file, const char* className,
                                      engine::NodeLoader* loader, engine::Layer* owner, int zOrder);

    /// Reads `file` with the default loaders and `owner`, and wraps its root and its animation
    /// manager in a new animated node (autoreleased; see `LayoutAnimationObject` for
    /// `batchTexture`). Null when the file was not read.
    static LayoutAnimationObject* CreateLayoutAnimationObject(std::string file, engine::Ref* owner,
                                                              std::string batchTexture);
    /// The same with `parent` as owner; the object is added to `parent` at `zOrder`
    /// (`kDefaultZOrder`: the default) and hidden unless `visible`.
    static LayoutAnimationObject* CreateLayoutAnimationObject(std::string file,
                                                              engine::Layer* parent, bool visible,
                                                              int zOrder, std::string batchTexture);
    /// The same, placed at `position` (in `parent`'s space, points).
    static LayoutAnimationObject* CreateLayoutAnimationObject(std::string file,
                                                              engine::Layer* parent,
                                                              engine::Vec2 position, bool visible,
                                                              int zOrder, std::string batchTexture);

    /// Adds `child` to `parent` at `zOrder`, where `kDefaultZOrder` keeps the child's own.
    static void AddChild(engine::Node* parent, engine::Node* child, int zOrder);
};

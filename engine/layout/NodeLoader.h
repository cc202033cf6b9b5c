#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class LayoutNodeProperties;
class Node;

/// Makes the nodes of one class of a layout file and applies their properties. The default
/// loaders (`NodeLoaderLibrary::createWithDefaults`) cover every engine node class; a screen
/// derives a loader from the loader of its base class (usually `LayerLoader`) and overrides
/// `createNode` to return its own `create()`.
///
/// This base loader makes plain `Node`s and reads the properties every node has: `position`,
/// `anchor`, `contentSize`, `scale`, `rotation`, `visible`, `opacity`, `color`, `tag`, `name`,
/// `ignoreAnchor`, `cascadeOpacity`, `cascadeColor` (docs/layout-format.md).
class NodeLoader : public Ref {
public:
    /// A new, autoreleased loader.
    static NodeLoader* loader();

    /// A new node of this loader's class (autoreleased), or null when it cannot be made (the
    /// reader logs it and fails the read).
    virtual Node* createNode();
    /// Applies the node's properties. A subclass reads its own keys first (a sprite's frame sets
    /// the content size that the geometry may then override), then calls its base.
    virtual void loadProperties(Node* node, LayoutNodeProperties& properties);
    /// Adds a child read from the layout with the given z-order (a scroll view puts it into its
    /// container instead).
    virtual void addChild(Node* parent, Node* child, int zOrder);
    /// The size that percentages of `node`'s children refer to: its content size.
    virtual Size childSpaceSize(Node* node) const;

protected:
    NodeLoader() = default;
};

}  // namespace engine

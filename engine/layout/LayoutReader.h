#pragma once

#include <json/value.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/LayoutTimeline.h"

namespace engine {

class LayoutAnimationManager;
class LayoutNodeProperties;
class Node;
class NodeLoader;
class NodeLoaderLibrary;

/// Builds a node tree from a layout file (docs/layout-format.md): JSON, kept under the game's
/// ".ccbi" names. Each node's class picks its loader from the library; every member name is
/// offered to its target's `LayoutMemberAssigner`; every menu selector, control selector and
/// timeline callback key is resolved by its target's `LayoutSelectorResolver`. Nodes without a
/// name take their member name, else their selector name, so automation can find them.
///
/// Each successful read makes one `LayoutAnimationManager` for the layout's timelines and starts
/// the autoplay timeline. A missing or malformed file gives null and one log line naming the file
/// and the problem; problems inside single nodes (an unknown property or class, a value of the
/// wrong shape, a missing frame) are logged and leave the rest of the layout intact.
class LayoutReader : public Ref {
public:
    /// A reader that uses `library` (retained). Returns an autoreleased reader.
    static LayoutReader* create(NodeLoaderLibrary* library);
    ~LayoutReader() override;

    /// Reads the layout asset `file` for `owner` (not retained; may be null). Percentages of the
    /// root node refer to the window size. Returns the root node (autoreleased), or null.
    Node* readFile(const std::string& file, Ref* owner);
    /// The same, with percentages of the root referring to `parentSize`.
    Node* readFile(const std::string& file, Ref* owner, const Size& parentSize);
    /// Reads layout text; `sourceName` names it in log lines.
    Node* readString(const std::string& text, const std::string& sourceName, Ref* owner,
                     const Size& parentSize);

    /// The animation manager of the last successful read, or null.
    LayoutAnimationManager* getAnimationManager() const { return animationManager_.get(); }
    NodeLoaderLibrary* getLoaderLibrary() const { return library_.get(); }
    /// The owner of the read in progress (null between reads).
    Ref* getOwner() const { return owner_; }

    // ---- for loaders ---------------------------------------------------------------------------
    /// The handler of menu selector `name` for `targetKind` ("owner" or "root"), or an empty
    /// function (logged) when the target has no resolver or no handler for it.
    MenuCallback resolveMenuSelector(const std::string& name, const std::string& targetKind,
                                     const LayoutNodeProperties& where);
    /// The handler of control selector `name`, or an empty function (not logged: none is fine).
    ControlCallback resolveControlSelector(const std::string& name, const std::string& targetKind,
                                           const LayoutNodeProperties& where);

private:
    LayoutReader() = default;

    RefPtr<NodeLoaderLibrary> library_;
    RefPtr<NodeLoader> fallbackLoader_;  // plain nodes for classes the library lacks
    RefPtr<LayoutAnimationManager> animationManager_;
    // State of the read in progress.
    Ref* owner_ = nullptr;
    Node* root_ = nullptr;
    std::string file_;
    std::map<std::string, Node*> ids_;         // explicit "id"s
    std::multimap<std::string, Node*> names_;  // node names, for timeline lookup
    std::vector<std::string> problems_;        // fatal problems of the read

    Ref* targetFor(const std::string& kind, const LayoutNodeProperties& where, const char* key);
    Node* readNode(const Json::Value& json, NodeLoader* parentLoader, Node* parent,
                   const Size& parentSize, const std::string& path);
    void offerMember(Node* node, LayoutNodeProperties& properties);
    bool readTimelines(const Json::Value& list, const Size& rootParentSize,
                       std::vector<LayoutTimeline>* out);
    bool readTrack(const Json::Value& json, const std::string& where, const Size& rootParentSize,
                   TimelineTrack* out);
    bool readCallbackKey(const Json::Value& json, const std::string& where,
                         TimelineCallbackKey* out);
    Node* lookupNode(const std::string& key, const std::string& where);
    void clearReadState();
};

}  // namespace engine

#pragma once

namespace engine {

class Node;
class Ref;

/// What a layout's owner implements to receive the layout's named members. The reader offers
/// every node that has a member name, in document order, as soon as the node's own properties are
/// read (its children come after).
class LayoutMemberAssigner {
public:
    virtual ~LayoutMemberAssigner();

    /// `target` is the object the layout names for the member (the owner, or the layout's root
    /// node); `memberName` the name; `node` the node (not yet retained for you: retain it to keep
    /// it). Return true when the member was bound; false refuses it and the reader logs the
    /// refusal. `ENGINE_BIND_MEMBER` (LayoutMemberBinding.h) writes the usual body.
    virtual bool onAssignMemberVariable(Ref* target, const char* memberName, Node* node) = 0;
};

}  // namespace engine

#pragma once

#include <cstring>
#include <type_traits>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

/// Binds `node` to `member` when it is a `T`: the new node is retained and the previous one
/// released. When it is not a `T` (or is null) it logs "Assert failed" with `file`, `function` and
/// `line`, leaves `member` as it was and returns false. Use it through `ENGINE_BIND_MEMBER`.
template <class T>
bool bindLayoutMember(Node* node, RefPtr<T>& member, const char* memberName, const char* typeName,
                      const char* file, const char* function, int line) {
    T* typed = dynamic_cast<T*>(node);
    if (!typed) {
        log("Assert failed: layout member \"%s\" is not a %s, in %s, function %s, line %d",
            memberName, typeName, file, function, line);
        return false;
    }
    member = typed;
    return true;
}

}  // namespace engine

/// The body line of an owner's `onAssignMemberVariable(Ref* target, const char* memberName,
/// Node* node)` for one member: when `target` is `expectedTarget` and `memberName` is `name`, it
/// returns from the function with the result of binding `node` as a `Type` (a pointer type, such
/// as `engine::LabelBMFont*`) to `member` (a `RefPtr` of that class). It uses the function's
/// parameters by those three names.
///
///     bool PauseLayer::onAssignMemberVariable(Ref* target, const char* memberName, Node* node) {
///         ENGINE_BIND_MEMBER(this, "timeLabel", engine::LabelBMFont*, timeLabel_);
///         return false;
///     }
#define ENGINE_BIND_MEMBER(expectedTarget, name, Type, member)                  \
    do {                                                                        \
        if (target == (expectedTarget) && std::strcmp(memberName, (name)) == 0) \
            return ::engine::bindLayoutMember<std::remove_pointer_t<Type>>(     \
                node, member, (name), #Type, __FILE__, __func__, __LINE__);     \
    } while (false)

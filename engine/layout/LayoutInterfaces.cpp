/*
 * Holds the out-of-line destructors of the layout interfaces and one default method.
 */
#include "engine/layout/LayoutAnimationDelegate.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {

LayoutMemberAssigner::~LayoutMemberAssigner() = default;

LayoutSelectorResolver::~LayoutSelectorResolver() = default;

// An empty callback means that no handler was found.
ControlCallback LayoutSelectorResolver::onResolveControlSelector(Ref*, const char*) {
    return {};
}

LayoutAnimationDelegate::~LayoutAnimationDelegate() = default;

}  // namespace engine

#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

/// The root of what the director shows: the window's size, its corner at the origin.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

    /// Runs `callback` once, when the scene has finished entering: at the end of the transition
    /// that brought it in, or at once when it replaced a scene without one. By the end of a
    /// transition the scene it replaced has left the stage and been let go (freed, unless
    /// something else holds it). A later call replaces an earlier callback not run yet.
    void setOnArrival(std::function<void()> callback) { onArrival_ = std::move(callback); }
    void onEnterTransitionDidFinish() override;

protected:
    Scene() = default;

private:
    std::function<void()> onArrival_;
};

}  // namespace engine

#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Scene;
}

namespace desktop {

/// The host's busy indicator ("ShowProgressBar"): a spinner in the middle of the window, drawn
/// above everything of the scene it is put on. It turns with the engine clock, so it keeps
/// turning while the director is paused.
class BusyIndicator : public engine::Node {
public:
    /// The node name it goes by in the scene (tools and tests look for it).
    static constexpr const char* kNodeName = "hostBusyIndicator";

    static BusyIndicator* create();

    /// Puts the indicator on the scene the player sees when `shown`, or takes it off; called
    /// every frame, so it follows scene changes.
    static void sync(bool shown);
    /// The indicator on the scene the player sees, or null.
    static BusyIndicator* find();

    void draw(engine::Renderer* renderer, const engine::DrawState& state) override;

private:
    BusyIndicator() = default;
};

}  // namespace desktop

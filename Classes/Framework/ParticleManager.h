#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

/// Starts one-shot particle effects from the particle folder ("blockpot03.plist" when blocks
/// merge or an animal changes, "bomb01.plist" when a bomb explodes).
class ParticleManager {
public:
    /// The z-order of an effect in its parent: above the blocks and the animals.
    static constexpr int kParticleZOrder = 21;

    static ParticleManager* Instance();
    static void ReleaseInstance();

    /// Starts the particle file `file` of the particle folder at `position` (in `parent`'s space,
    /// points) as a child of `parent`; it removes itself when it has finished, and the caller
    /// keeps no reference. Returns the system (owned by `parent`), or null without a parent.
    engine::ParticleSystem* RunParticle(engine::Node* parent, std::string file,
                                        engine::Vec2 position);

private:
    ParticleManager() = default;

    std::string particleFolder_ = "Particles";
};

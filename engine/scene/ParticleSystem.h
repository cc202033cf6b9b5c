#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

/// How a gravity-mode emitter makes its particles; the fields of a particle `.plist`
/// (docs/asset-formats.md). Every variance v means a uniform pick in [value - v, value + v].
struct ParticleEmitterConfig {
    float duration = -1;     ///< seconds of emitting; -1 for ever
    int maxParticles = 100;  ///< particles alive at once (at most ParticleSystem::kMaxParticles)
    float emissionRate = 0;  ///< particles per second; 0: maxParticles / particleLife
    float particleLife = 1, particleLifeVariance = 0;  ///< seconds
    float speed = 0, speedVariance = 0;                ///< points per second
    float angle = 90, angleVariance = 0;  ///< degrees, 0 = right, 90 = up (counter-clockwise)
    Vec2 gravity;                         ///< points per second squared
    Vec2 positionVariance;                ///< points around the emitter
    float startSize = 10, startSizeVariance = 0;  ///< diameter, points
    float endSize = -1, endSizeVariance = 0;      ///< points; -1 keeps the start size
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};  ///< each 0..1
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    float rotationStart = 0, rotationStartVariance = 0;  ///< degrees, clockwise
    float rotationEnd = 0, rotationEndVariance = 0;
    bool additive = false;  ///< additive blending instead of alpha blending

    /// Reads the keys of a particle `.plist` (already parsed); absent keys keep their defaults,
    /// keys of the wrong type are logged with `source` and keep them too.
    static ParticleEmitterConfig fromDictionary(const Json::Value& dict, const std::string& source);
};

/// A gravity-mode particle emitter drawn as one batch of textured quads. Particles live in the
/// node's space: they start around its origin and move with it. The system steps once per frame
/// while on stage (so a paused director pauses it), with the engine's deterministic `Random`.
///
/// When it was asked to (`setAutoRemoveOnFinish`), a system that has stopped emitting and whose
/// last particle has died removes itself from its parent, with clean-up.
class ParticleSystem : public Node {
public:
    /// The most particles one system can hold: 4 vertices each, addressed by 16-bit indices.
    static constexpr int kMaxParticles = 16383;

    /// A system from a particle `.plist` asset; its texture is relative to the file's folder.
    /// A missing or malformed file is logged and gives a system that emits nothing.
    static ParticleSystem* create(const std::string& plistFile);
    /// A system from a configuration and a texture (retained; null draws plain squares).
    static ParticleSystem* create(const ParticleEmitterConfig& config, Texture2D* texture);
    bool init() override;
    /// Takes the configuration and texture of a particle `.plist` and starts again. Returns false
    /// (logged) when the file is missing or malformed; the system then emits nothing.
    bool initWithFile(const std::string& plistFile);

    const ParticleEmitterConfig& getConfig() const { return config_; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    BlendMode getBlendMode() const {
        return config_.additive ? BlendMode::Additive : BlendMode::Alpha;
    }

    /// Removes the system from its parent once it is done (see the class comment).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    /// Stops emitting; the living particles play out.
    void stopSystem();
    /// Starts again from nothing: no particles, emitting for the whole duration.
    void resetSystem();
    /// True while it emits.
    bool isActive() const { return active_; }
    /// True once it has stopped emitting and no particle is left.
    bool isDone() const { return !active_ && particles_.empty(); }
    /// Particles alive now.
    size_t getParticleCount() const { return particles_.size(); }

    void update(float dt) override;
    void onEnter() override;
    void draw(Renderer* renderer, const DrawState& state) override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 position;                          // node space, points
        Vec2 velocity;                          // points per second
        Color4F color, colorDelta;              // per second
        float size = 0, sizeDelta = 0;          // points, points per second
        float rotation = 0, rotationDelta = 0;  // degrees, degrees per second
        float life = 0;                         // seconds left
    };

    ParticleEmitterConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemove_ = false;
    double elapsed_ = 0;            // seconds emitted
    double emitCounter_ = 0;        // seconds of emission not yet turned into particles
    std::vector<Vertex> vertices_;  // kept between frames to avoid reallocation
    std::vector<uint16_t> indices_;

    void configure(const ParticleEmitterConfig& config);
    void emit();
};

}  // namespace engine

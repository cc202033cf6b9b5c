/*
 * Emits, moves and draws short-lived squares for one scene node. A ParticleEmitterConfig, built in
 * code or parsed from a dictionary, goes through configure, which clamps it, reserves room and
 * restarts the system. Once onEnter has scheduled it, update emits what is due, checks the
 * duration, then ages and moves particles_, and draw turns that list into a single call for
 * triangles. The active_ flag governs emission only, so particles already out live on after
 * stopSystem. Their positions are in node space, so the whole cloud follows the node.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/resources/PropertyList.h"
#include "engine/resources/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180;

// Spreads the value evenly to either side: 10 with variance 2 gives 8 to 12. A zero variance
// returns the value without drawing a random number.
float vary(float value, float variance) {
    return variance == 0 ? value : value + variance * Random::uniform(-1, 1);
}

Color4F varyColor(const Color4F& c, const Color4F& v) {
    const auto one = [](float x) { return std::clamp(x, 0.0f, 1.0f); };
    return Color4F(one(vary(c.r, v.r)), one(vary(c.g, v.g)), one(vary(c.b, v.b)),
                   one(vary(c.a, v.a)));
}

// Writes to the output only on success, so a caller's default survives bad text.
bool parseColor(const std::string& text, Color4F* out) {
    float c[4];
    char tail = 0;
    // The final %c catches text after the closing brace: "{1,0.5,0,1}" converts four items, while
    // the same text with an x behind it converts five and is refused.
    if (std::sscanf(text.c_str(), " {%f ,%f ,%f ,%f }%c", &c[0], &c[1], &c[2], &c[3], &tail) != 4)
        return false;
    for (float x : c)
        if (!std::isfinite(x)) return false;
    *out = Color4F(c[0], c[1], c[2], c[3]);
    return true;
}

// Rounds to nearest after clamping: 0.5 becomes 127.5 and then 128, and 1.2 becomes 255.
uint8_t toByte(float unit) {
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255));
}

}  // namespace

// ---- configuration ---------------------------------------------------------------------------

ParticleEmitterConfig ParticleEmitterConfig::fromDictionary(const Json::Value& dict,
                                                            const std::string& source) {
    // Starts from the defaults and overwrites them key by key. An absent key is skipped silently,
    // a value of the wrong kind is logged, and neither stops the rest from being read.
    ParticleEmitterConfig c;
    if (!dict.isObject()) {
        log("ParticleSystem: %s: not a dictionary", source.c_str());
        return c;
    }
    const auto wrong = [&](const char* key, const char* kind) {
        log("ParticleSystem: %s: \"%s\" must be %s; the default is kept", source.c_str(), key,
            kind);
    };
    const auto real = [&](const char* key, float* out) {
        if (!dict.isMember(key)) return;
        const Json::Value& v = dict[key];
        if (v.isNumeric() && std::isfinite(v.asDouble()))
            *out = v.asFloat();
        else
            wrong(key, "a number");
    };
    const auto color = [&](const char* key, Color4F* out) {
        if (!dict.isMember(key)) return;
        if (!dict[key].isString() || !parseColor(dict[key].asString(), out))
            wrong(key, "\"{r,g,b,a}\"");
    };
    real("duration", &c.duration);
    if (dict.isMember("maxParticles")) {
        // Only the type is checked here; configure brings the number into range.
        if (dict["maxParticles"].isInt())
            c.maxParticles = dict["maxParticles"].asInt();
        else
            wrong("maxParticles", "a whole number");
    }
    real("emissionRate", &c.emissionRate);
    real("particleLife", &c.particleLife);
    real("particleLifeVariance", &c.particleLifeVariance);
    real("speed", &c.speed);
    real("speedVariance", &c.speedVariance);
    real("angle", &c.angle);
    real("angleVariance", &c.angleVariance);
    real("gravityX", &c.gravity.x);
    real("gravityY", &c.gravity.y);
    real("positionVarianceX", &c.positionVariance.x);
    real("positionVarianceY", &c.positionVariance.y);
    real("startSize", &c.startSize);
    real("startSizeVariance", &c.startSizeVariance);
    real("endSize", &c.endSize);
    real("endSizeVariance", &c.endSizeVariance);
    color("startColor", &c.startColor);
    color("startColorVariance", &c.startColorVariance);
    color("endColor", &c.endColor);
    color("endColorVariance", &c.endColorVariance);
    real("rotationStart", &c.rotationStart);
    real("rotationStartVariance", &c.rotationStartVariance);
    real("rotationEnd", &c.rotationEnd);
    real("rotationEndVariance", &c.rotationEndVariance);
    if (dict.isMember("additive")) {
        if (dict["additive"].isBool())
            c.additive = dict["additive"].asBool();
        else
            wrong("additive", "true or false");
    }
    return c;
}

// ---- creation --------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const ParticleEmitterConfig& config, Texture2D* texture) {
    auto* p = new ParticleSystem;
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    // Has to follow a successful init, and leaves the system active with no particles.
    p->configure(config);
    p->texture_ = texture;
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* p = create(ParticleEmitterConfig(), nullptr);
    // The result is not passed on: after an unreadable file the caller still gets a node, one that
    // emits nothing.
    if (p) p->initWithFile(plistFile);
    return p;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    Json::Value dict;
    if (!PropertyList::readFile(plistFile, &dict) || !dict.isObject()) {
        log("ParticleSystem: cannot read the particle file %s; the system emits nothing",
            plistFile.c_str());
        ParticleEmitterConfig none;
        none.duration = 0;
        configure(none);
        texture_ = nullptr;
        // Must come after configure, which resets the system and so makes it active again.
        stopSystem();
        return false;
    }
    configure(ParticleEmitterConfig::fromDictionary(dict, plistFile));
    // Dropped first, so a texture from an earlier file does not stay when the new one names none.
    texture_ = nullptr;
    if (dict["textureFileName"].isString() && !dict["textureFileName"].asString().empty()) {
        // The texture name is relative to the particle file's folder: "fx/fire.plist" gives "fx/".
        // Without a slash the folder is empty and the name is used as it is.
        const size_t slash = plistFile.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "" : plistFile.substr(0, slash + 1);
        texture_ =
            TextureCache::getInstance()->addImage(folder + dict["textureFileName"].asString());
        if (!texture_)
            log("ParticleSystem: %s: no texture; particles are drawn as plain squares",
                plistFile.c_str());
    } else {
        log("ParticleSystem: %s names no \"textureFileName\"; particles are drawn as plain squares",
            plistFile.c_str());
    }
    return true;
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// Replaces the whole configuration and drops all live particles, through resetSystem.
void ParticleSystem::configure(const ParticleEmitterConfig& config) {
    config_ = config;
    if (config_.maxParticles > kMaxParticles || config_.maxParticles < 0) {
        log("ParticleSystem: maxParticles %d is outside 0..%d; clamped", config_.maxParticles,
            kMaxParticles);
        // Negative counts must be gone before the cast to size_t below, which would turn them into
        // huge numbers.
        config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticles);
    }
    // Without a rate, one is chosen that just keeps the system full: 100 particles living 2
    // seconds need 50 per second. With no positive life either, the rate stays at or below zero
    // and update emits nothing.
    if (config_.emissionRate <= 0 && config_.particleLife > 0)
        config_.emissionRate = static_cast<float>(config_.maxParticles) / config_.particleLife;
    // update does not emit beyond this count, so adding particles does not reallocate the list.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    resetSystem();
}

// ---- running ---------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Comes after Node::onEnter, which sets the running flag; scheduled earlier, the update would
    // start out paused.
    scheduleUpdate();
}

// Draws the start and end values once and stores the change per second, so update needs only
// additions. The caller checks that there is room.
void ParticleSystem::emit() {
    Particle p;
    p.position = Vec2(vary(0, config_.positionVariance.x), vary(0, config_.positionVariance.y));
    const float angle = vary(config_.angle, config_.angleVariance) * kDegreesToRadians;
    const float speed = vary(config_.speed, config_.speedVariance);
    // The angle counts anticlockwise from the x axis, so 90 degrees points up; a negative speed
    // reverses the direction.
    p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
    p.life = std::max(0.0f, vary(config_.particleLife, config_.particleLifeVariance));
    // Guards the divisions below. A particle with zero life is removed by the ageing loop of the
    // same update, so the substitute 1 is never seen.
    const float life = p.life > 0 ? p.life : 1;
    p.color = varyColor(config_.startColor, config_.startColorVariance);
    const Color4F end = varyColor(config_.endColor, config_.endColorVariance);
    // Red going from 1 to 0 over 2 seconds gives -0.5 per second.
    p.colorDelta = Color4F((end.r - p.color.r) / life, (end.g - p.color.g) / life,
                           (end.b - p.color.b) / life, (end.a - p.color.a) / life);
    p.size = std::max(0.0f, vary(config_.startSize, config_.startSizeVariance));
    // An end size of exactly -1 means "keep the start size", which makes the size change zero.
    const float endSize = config_.endSize == -1
                              ? p.size
                              : std::max(0.0f, vary(config_.endSize, config_.endSizeVariance));
    p.sizeDelta = (endSize - p.size) / life;
    p.rotation = vary(config_.rotationStart, config_.rotationStartVariance);
    p.rotationDelta = (vary(config_.rotationEnd, config_.rotationEndVariance) - p.rotation) / life;
    particles_.push_back(p);
}

// The order matters: emission comes before the duration check, so a duration of 0 still gets one
// round of emission, and new particles are aged by the same dt as the old ones.
void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        const double every = 1.0 / config_.emissionRate;  // seconds per particle
        // Time is banked only while there is room; a full system would otherwise save it up and
        // release a burst once particles die.
        if (particles_.size() < static_cast<size_t>(config_.maxParticles)) emitCounter_ += dt;
        // Several particles can be due in one frame. At 50 per second one is due every 0.02 s, so
        // a frame of 0.05 s emits two and carries 0.01 s over. The epsilon keeps rounding from
        // delaying a particle by a frame.
        while (particles_.size() < static_cast<size_t>(config_.maxParticles) &&
               emitCounter_ + ActionInterval::kTimeEpsilon >= every) {
            emit();
            emitCounter_ -= every;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // A negative duration never ends by itself; the system then emits until stopSystem is
        // called.
        if (config_.duration >= 0 && elapsed_ + ActionInterval::kTimeEpsilon >= config_.duration)
            stopSystem();
    }
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // The last particle fills the gap, which avoids shifting the list but changes its
            // order. The index stays put because the particle moved here has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity changes before position, so gravity counts within the same step: from rest,
        // gravity -10 and dt 0.1 give velocity -1 and a move of -0.1.
        p.velocity += config_.gravity * dt;
        p.position += p.velocity * dt;
        p.color = Color4F(p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                          p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt);
        // A last step past the end of life or a steep shrink could go below zero, and a negative
        // size would flip the square.
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
        ++i;
    }
    // Stays the last step, because removal runs the exit callbacks and takes the node out of the
    // tree.
    if (autoRemove_ && isDone() && getParent()) {
        RefPtr<ParticleSystem> keep(this);  // the parent's reference goes to the pool
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const DrawState& state) {
    if (!renderer || particles_.empty() || state.opacity == 0) return;
    vertices_.clear();
    indices_.clear();
    // Folded into the vertex colours, since the draw call takes no separate tint; the node's
    // opacity scales alpha only.
    const float tint[4] = {state.color.r / 255.0f, state.color.g / 255.0f, state.color.b / 255.0f,
                           state.opacity / 255.0f};
    // Corner offsets of a unit quad (bottom-left, bottom-right, top-left, top-right) and their
    // texture coordinates, v down.
    static const Vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
    static const Vec2 kTexCoords[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (const Particle& p : particles_) {
        const float r = p.rotation * kDegreesToRadians;
        const float c = std::cos(r), s = std::sin(r);
        const Color4B color(toByte(p.color.r * tint[0]), toByte(p.color.g * tint[1]),
                            toByte(p.color.b * tint[2]), toByte(p.color.a * tint[3]));
        // Four vertices per particle and 16-bit indices leave room for 65536 / 4 = 16384 particles
        // in one call.
        const uint16_t base = static_cast<uint16_t>(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            // The corner is scaled and rotated about the particle's centre, then moved to its
            // position. At size 10 and 90 degrees, the top-right offset (5, 5) becomes (5, -5).
            const Vec2 d = kCorners[k] * p.size;
            // Clockwise rotation in a y-up space.
            const Vec2 local(p.position.x + d.x * c + d.y * s, p.position.y - d.x * s + d.y * c);
            vertices_.push_back(Vertex{state.transform.apply(local), kTexCoords[k], color});
        }
        // Two triangles share the diagonal between corners 1 and 2. For the second particle the
        // base is 4, giving 4, 5, 6 and 6, 5, 7.
        for (uint16_t v : {0, 1, 2, 2, 1, 3})
            indices_.push_back(static_cast<uint16_t>(base + v));
    }
    // The vertices are already in world space, so no transform is passed along.
    renderer->drawTriangles(texture_.get(), vertices_.data(), vertices_.size(), indices_.data(),
                            indices_.size(), getBlendMode());
}

}  // namespace engine

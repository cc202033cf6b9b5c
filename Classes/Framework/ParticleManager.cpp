#include "Framework/ParticleManager.h"

#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"

namespace {
ParticleManager* gParticleManager = nullptr;
}

ParticleManager* ParticleManager::Instance() {
    if (gParticleManager == nullptr) gParticleManager = new ParticleManager;
    return gParticleManager;
}

void ParticleManager::ReleaseInstance() {
    delete gParticleManager;
    gParticleManager = nullptr;
}

engine::ParticleSystem* ParticleManager::RunParticle(engine::Node* parent, std::string file,
                                                     engine::Vec2 position) {
    if (parent == nullptr) {
        engine::log("ParticleManager: no parent for %s", file.c_str());
        return nullptr;
    }
    // Autoreleased: the parent keeps it until it removes itself. A missing file is logged by
    // the engine and gives a system that emits nothing.
    engine::ParticleSystem* system = engine::ParticleSystem::create(particleFolder_ + "/" + file);
    system->setPosition(position);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system, kParticleZOrder);
    return system;
}

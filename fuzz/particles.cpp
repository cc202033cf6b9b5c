// Particle files (`.plist` gravity emitters): read from a file as the game reads them, then run
// with a texture for two seconds of frames, drawing every particle.
#include <json/value.h>

#include "engine/resources/PropertyList.h"
#include "engine/scene/ParticleSystem.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeDataFile("fuzz.plist", data, size);
    {
        engine::Node* parent = engine::Node::create();
        parent->addChild(engine::ParticleSystem::create(fuzz::dataDir() + "fuzz.plist"));
        Json::Value dict;
        if (engine::PropertyList::parse(fuzz::text(data, size), "fuzz.plist", &dict) &&
            dict.isObject()) {
            engine::ParticleEmitterConfig config =
                engine::ParticleEmitterConfig::fromDictionary(dict, "fuzz.plist");
            parent->addChild(engine::ParticleSystem::create(config, fuzz::texture()));
        }
        fuzz::runScene(parent, 120);
    }
    fuzz::endInput();
    return 0;
}

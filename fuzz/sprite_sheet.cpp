// Sprite sheets (`.plist` property lists of frames): parsed, their frames added on a texture of
// the fuzzer's own, and every frame drawn as a sprite, plain and flipped.
#include <json/value.h>

#include "engine/resources/PropertyList.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    Json::Value sheet;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (engine::PropertyList::parse(fuzz::text(data, size), "fuzz.plist", &sheet) &&
        cache->addSpriteFramesWithDictionary(sheet, fuzz::texture(), "fuzz.plist")) {
        engine::Node* parent = engine::Node::create();
        const Json::Value& frames = sheet["frames"];
        int shown = 0;
        for (const std::string& name : frames.getMemberNames()) {
            if (++shown > 64) break;
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
            sprite->setFlipX(shown % 2 == 0);
            sprite->setFlipY(shown % 3 == 0);
            parent->addChild(sprite);
        }
        fuzz::runScene(parent, 2);
        cache->removeSpriteFramesFromFile("fuzz.plist");
    }
    fuzz::endInput();
    return 0;
}

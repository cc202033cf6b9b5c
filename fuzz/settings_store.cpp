// The settings store's file (`settings.json`): read at start, every value read as every kind,
// written back, and read again. What the store wrote must read back as the same values.
#include <cstdlib>

#include "engine/storage/UserDefault.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::clearDataDir();
    fuzz::writeDataFile("settings.json", data, size);
    engine::UserDefault::destroyInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const std::string& key : store->keys()) {
        store->getStringForKey(key, "");
        store->getIntegerForKey(key, 0);
        store->getBoolForKey(key, false);
        store->getFloatForKey(key, 0);
        store->getDoubleForKey(key, 0);
    }
    store->setStringForKey("fuzz", fuzz::text(data, size < 64 ? size : 64));
    const Json::Value written = store->values();
    if (store->flush()) {
        engine::UserDefault::destroyInstance();
        if (engine::UserDefault::getInstance()->values() != written) std::abort();
    }
    engine::UserDefault::destroyInstance();
    fuzz::endInput();
    return 0;
}

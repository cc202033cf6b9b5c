// The records kept in the settings store (level, quests, lives, statistics, themes, and the
// integer keys beside them): a whole `settings.json` as the game finds it at start, then a
// session of play on those records, saved, and read again at a second start.
#include "engine/storage/UserDefault.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GamePlay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::clearDataDir();
    fuzz::writeDataFile("settings.json", data, size);
    engine::UserDefault::destroyInstance();
    fuzz::playWithRecords();
    engine::UserDefault::destroyInstance();
    fuzz::playWithRecords();  // the next start reads what the first one saved
    engine::UserDefault::destroyInstance();
    fuzz::endInput();
    return 0;
}

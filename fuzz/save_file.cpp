// The save file (`gameData.dat`): loaded at start as the game loads it, played with, saved, and
// loaded again. A file the game wrote must load back to the same record.
#include <cstdlib>

#include "Data/GameDataFile.h"
#include "Data/JsonSerializer.h"
#include "Framework/GameManager.h"
#include "engine/storage/UserDefault.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GamePlay.h"

namespace {

std::string recordText(GameDataFile& file) {
    std::string text;
    JsonSerializer::Serialize(file.GetGameData(), text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::clearDataDir();
    engine::UserDefault::destroyInstance();
    fuzz::writeDataFile("gameData.dat", data, size);
    {
        GameDataFile file("gameData.dat");
        file.Load();
        if (file.Save()) {
            GameDataFile again("gameData.dat");
            if (!again.Load() || recordText(again) != recordText(file)) std::abort();
        }
    }
    fuzz::writeDataFile("gameData.dat", data, size);
    fuzz::playWithRecords();
    engine::UserDefault::destroyInstance();
    fuzz::endInput();
    return 0;
}

// The shipped data files the game reads at start: the level table (`Data/LevelData.json`), the
// quest list (`Data/QuestData_en.json`) and the item texts (`Data/Equip/item_equipment_en.txt`).
// The input is each of them in turn, in an asset folder of its own beside the shipped files;
// the records built on it then go through a session of play.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Data/Equip.h"
#include "engine/storage/UserDefault.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GamePlay.h"

namespace {

const char* const kFiles[] = {"Data/LevelData.json", "Data/QuestData_en.json",
                              "Data/Equip/item_equipment_en.txt"};

// An asset root of the fuzzer's own: the shipped data files, with `replaced` holding the input.
void writeAssets(const std::string& root, const std::string& replaced, const std::string& bytes) {
    namespace fs = std::filesystem;
    for (const char* name : kFiles) {
        const fs::path path = fs::path(root) / name;
        fs::create_directories(path.parent_path());
        if (name == replaced) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        } else {
            fs::copy_file(fs::path(TOVARO_SOURCE_ASSETS) / name, path,
                          fs::copy_options::overwrite_existing);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string root = fuzz::dataDir() + "../assets";
    const std::string bytes = fuzz::text(data, size);
    ::setenv("TOVARO_ASSET_ROOT", root.c_str(), 1);
    for (const char* replaced : kFiles) {
        fuzz::clearDataDir();
        writeAssets(root, replaced, bytes);
        engine::UserDefault::destroyInstance();
        Equip equip;
        equip.LoadData("en");
        fuzz::playWithRecords();
        engine::UserDefault::destroyInstance();
    }
    ::setenv("TOVARO_ASSET_ROOT", TOVARO_SOURCE_ASSETS, 1);
    fuzz::endInput();
    return 0;
}

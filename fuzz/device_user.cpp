// The desktop host's device user record (`device_user.json` in the data directory): read, mended
// where keys are missing, kept aside when damaged.
#include <random>

#include "fuzz/FuzzSupport.h"
#include "host/desktop/DeviceUserRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::clearDataDir();
    fuzz::writeDataFile("device_user.json", data, size);
    std::mt19937_64 random(7);
    std::string dir = fuzz::dataDir();
    dir.pop_back();
    desktop::DeviceUserRecord::toText(desktop::DeviceUserRecord::loadOrCreate(dir, random));
    return 0;
}

// Scenario scripts of the desktop host: read and checked as `--script` does before a run.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "host/desktop/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    desktop::Scenario scenario;
    std::string error;
    if (scenario.parseText(fuzz::text(data, size), "fuzz.json", &error))
        scenario.takesScreenshots();
    return 0;
}

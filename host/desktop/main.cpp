// The desktop host `tovaro`: a window or a headless run of the game (see docs/scenarios.md).
#include <cstdio>
#include <string>

#include "host/desktop/CommandLine.h"
#include "host/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    desktop::HostOptions options;
    std::string error;
    if (!desktop::parseCommandLine(argc, argv, &options, &error)) {
        std::fprintf(stderr, "tovaro: %s\n%s", error.c_str(), desktop::usageText());
        return desktop::DesktopHost::kExitUsage;
    }
    if (options.help) {
        std::printf("%s", desktop::usageText());
        return desktop::DesktopHost::kExitOk;
    }
    desktop::DesktopHost host(options);
    return host.run();
}

// tovaro-demo: the desktop host of the tests. It is `tovaro` (docs/scenarios.md) with one more
// thing: --demo runs the engine's demonstration screen (DemoLayer) in place of the game, for the
// host's own scenario tests and for drawing the engine's pieces without the game.
#include <cstdio>
#include <memory>
#include <string>

#include "host/demo/DemoApp.h"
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
    desktop::DesktopHost host(options, [] { return std::make_unique<desktop::DemoApp>(); });
    return host.run();
}

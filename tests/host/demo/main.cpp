// tovaro-demo: the desktop host of the tests. It is `tovaro` (docs/scenarios.md) with one more
// thing: --demo runs the engine's demonstration screen (DemoLayer) in place of the game, for the
// host's own scenario tests and for drawing the engine's pieces without the game.
#include <memory>

#include "host/demo/DemoApp.h"
#include "host/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    return desktop::DesktopHost::main(argc, argv,
                                      [] { return std::make_unique<desktop::DemoApp>(); });
}

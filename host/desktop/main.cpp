// The desktop host `tovaro`: a window or a headless run of the game (see docs/scenarios.md).
#include "host/desktop/DesktopHost.h"

int main(int argc, char** argv) {
    return desktop::DesktopHost::main(argc, argv);
}

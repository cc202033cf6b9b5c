// The desktop host. Until the game arrives it runs the engine's headless demonstration.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/desktop/DemoScene.h"

int main(int argc, char** argv) {
    int frames = 120;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
    }
    std::printf("tovaro: the game is not built yet; running the engine's headless demo (%d frames)\n",
                frames);
    demo::runHeadlessDemo(frames);
    return 0;
}

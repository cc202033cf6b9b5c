// tovaro-server: the game-platform server (docs/server.md).
#include <string>
#include <vector>

#include "server/Commands.h"

int main(int argc, char** argv) {
    return tovaro_server::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}

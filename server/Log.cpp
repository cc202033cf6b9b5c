#include "server/Log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace tovaro_server {

void Log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // one write per line, so that lines of several threads never interleave
    const std::string line = std::string("tovaro-server: ") + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace tovaro_server

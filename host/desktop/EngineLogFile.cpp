/*
 * Diverts the engine's log from stderr to a file while one object lives: opening installs a hook
 * that writes under a mutex, and destruction removes the hook, restores stderr and closes the
 * file.
 */
#include "host/desktop/EngineLogFile.h"

#include <cerrno>
#include <cstring>

#include "engine/base/Log.h"

namespace desktop {

EngineLogFile::~EngineLogFile() {
    if (hookId_ >= 0) {
        engine::removeLogHook(hookId_);
        engine::setLogToStderr(true);
    }
    // Waits for a line still being written, so the file is not closed halfway through it.
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

bool EngineLogFile::open(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    file_ = file;
    hookId_ = engine::addLogHook([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (file_ == nullptr) return;
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    });
    engine::setLogToStderr(false);
    return true;
}

}  // namespace desktop

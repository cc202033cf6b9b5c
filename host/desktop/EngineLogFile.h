#pragma once

#include <cstdio>
#include <mutex>
#include <string>

namespace desktop {

/// `--log FILE`: the engine's log lines go to a file instead of stderr, so that the console
/// keeps what a player wants to read. Lines arrive from any thread (the HTTP worker logs too);
/// each is written whole and flushed, so the file is complete even if the run is killed.
class EngineLogFile {
public:
    EngineLogFile() = default;
    ~EngineLogFile();
    EngineLogFile(const EngineLogFile&) = delete;
    EngineLogFile& operator=(const EngineLogFile&) = delete;

    /// Creates (or empties) `path` and sends the log there. False, with `*error` set, when the
    /// file cannot be opened; the log then stays on stderr.
    bool open(const std::string& path, std::string* error);

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;  // owned; null until opened
    int hookId_ = -1;
};

}  // namespace desktop

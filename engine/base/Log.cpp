#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    std::deque<std::string> recent;
    std::map<int, LogHook> hooks;
    int nextHookId = 1;
    bool toStderr = true;
};

LogState& state() {
    static LogState* s = new LogState;  // never destroyed: worker threads may log during exit
    return *s;
}

}  // namespace

void log(const char* format, ...) {
    // Formatting into a fixed buffer: a huge value costs its length to scan, never a copy. One
    // byte beyond the cut shows whether the cut falls inside a character, one more is the end.
    char buffer[kMaxLogLineBytes + 2];
    va_list args;
    va_start(args, format);
    int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        line = format;
    } else if (static_cast<size_t>(needed) <= kMaxLogLineBytes) {
        line.assign(buffer, static_cast<size_t>(needed));
    } else {
        size_t keep = kMaxLogLineBytes;
        // Back to the start of a character, so the cut line is still UTF-8.
        while (keep > 0 && (static_cast<unsigned char>(buffer[keep]) & 0xC0) == 0x80)
            --keep;
        line.assign(buffer, keep);
        line += " [... cut, " + std::to_string(needed) + " bytes in all]";
    }
    while (!line.empty() && line.back() == '\n')
        line.pop_back();

    std::map<int, LogHook> hooks;
    {
        LogState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.recent.push_back(line);
        while (s.recent.size() > kRecentLogLines)
            s.recent.pop_front();
        if (s.toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        hooks = s.hooks;
    }
    for (auto& entry : hooks)
        entry.second(line);
}

int addLogHook(LogHook hook) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    int id = s.nextHookId++;
    s.hooks[id] = std::move(hook);
    return id;
}

void removeLogHook(int id) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.hooks.erase(id);
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = on;
}

std::vector<std::string> recentLogLines() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return {s.recent.begin(), s.recent.end()};
}

struct LogCapture::State {
    std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    // The hook keeps the state alive: another thread may still be inside it after removal.
    std::shared_ptr<State> st = state_;
    hookId_ = addLogHook([st](const std::string& line) {
        std::lock_guard<std::mutex> lock(st->mutex);
        st->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    removeLogHook(hookId_);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    for (const auto& line : state_->lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine

#include "engine/core/EngineThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct WorkQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> work;
    std::atomic<std::thread::id> owner{std::thread::id()};
};

WorkQueue& queue() {
    // Never destroyed: host threads may still post while static destructors run at exit.
    static WorkQueue* instance = new WorkQueue;
    return *instance;
}

}  // namespace

void EngineThread::post(std::function<void()> work) {
    if (!work) return;
    WorkQueue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.work.push_back(std::move(work));
}

bool EngineThread::isEngineThread() {
    const std::thread::id owner = queue().owner.load();
    return owner != std::thread::id() && owner == std::this_thread::get_id();
}

void EngineThread::adoptCurrentThread() {
    queue().owner.store(std::this_thread::get_id());
}

size_t EngineThread::runPending() {
    WorkQueue& q = queue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        batch.swap(q.work);
    }
    // Outside the lock: the work may post more, and another thread may be waiting to post.
    for (auto& work : batch)
        work();
    return batch.size();
}

size_t EngineThread::pendingCount() {
    WorkQueue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.work.size();
}

size_t EngineThread::discardPending() {
    WorkQueue& q = queue();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        dropped.swap(q.work);
    }
    // Destroyed outside the lock: a captured object's destructor may post.
    return dropped.size();
}

}  // namespace engine

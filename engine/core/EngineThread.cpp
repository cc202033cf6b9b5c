#include "engine/core/EngineThread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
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

// How a waiting caller learns that its work has run, or never will: the work reports that it
// ran, and the last copy of it going (run, or dropped with the queue) reports that it is over.
struct Completion {
    std::mutex mutex;
    std::condition_variable changed;
    bool ran = false;
    bool over = false;

    void finish(bool hasRun) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ran = ran || hasRun;
            over = true;
        }
        changed.notify_all();
    }
};

struct CompletionGuard {
    std::shared_ptr<Completion> completion;
    ~CompletionGuard() {
        if (completion) completion->finish(false);
    }
};

}  // namespace

bool EngineThread::runAndWait(std::function<void()> work, double timeoutSeconds) {
    if (!work) return false;
    if (isEngineThread()) {
        work();
        return true;
    }
    auto completion = std::make_shared<Completion>();
    auto guard = std::make_shared<CompletionGuard>();
    guard->completion = completion;
    post([work = std::move(work), guard] {
        work();
        guard->completion->finish(true);
    });
    guard.reset();  // from here only the queued work holds it
    std::unique_lock<std::mutex> lock(completion->mutex);
    completion->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                 [&] { return completion->over; });
    return completion->ran;
}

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

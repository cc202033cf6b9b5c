// The engine-thread work queue: what other threads hand to the frame, in order, while paused,
// before the touches of the same frame, and under contention.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EngineThread.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class EngineThreadTest : public testing_support::EngineTest {};

/// A layer that writes each touch it gets into a journal.
class JournalLayer : public Layer {
public:
    static JournalLayer* create(std::vector<std::string>* journal) {
        auto* l = new JournalLayer;
        l->init();
        l->setTouchEnabled(true);
        l->journal_ = journal;
        l->autorelease();
        return l;
    }
    void ccTouchesBegan(const TouchSet&, Event*) override { journal_->push_back("touch"); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(EngineThreadTest, WorkRunsAtTheNextFrameInOrderBeforeTouchesAndWhilePaused) {
    std::vector<std::string> journal;
    Director* d = Director::getInstance();
    Scene* scene = Scene::create();
    scene->addChild(JournalLayer::create(&journal));
    d->runWithScene(scene);
    d->pause();

    d->queueTouchBegin(1, 100, 100);  // queued first, but posted work runs first
    EngineThread::post([&] { journal.push_back("a"); });
    EngineThread::post(nullptr);  // ignored
    EngineThread::post([&] {
        journal.push_back(EngineThread::isEngineThread() ? "b on the engine thread" : "b");
        // Posted while the queue runs: the frame after.
        EngineThread::post([&] { journal.push_back("c"); });
    });
    EXPECT_EQ(EngineThread::pendingCount(), 2u);
    EXPECT_TRUE(journal.empty()) << "nothing runs before the frame";
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b on the engine thread", "touch"}));
    frames(1);
    EXPECT_EQ(journal.back(), "c");
    EXPECT_EQ(EngineThread::pendingCount(), 0u);
}

TEST_F(EngineThreadTest, ManyThreadsPostAtOnceAndEachOnesOrderHolds) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offEngineThread{0};
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            if (!EngineThread::isEngineThread()) ++offEngineThread;
            for (int i = 0; i < kEach; ++i)
                EngineThread::post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    // Frames run while the posters post.
    auto total = [&] {
        size_t n = 0;
        for (const auto& s : seen)
            n += s.size();
        return n;
    };
    while (total() < static_cast<size_t>(kThreads * kEach))
        frames(1);
    for (auto& p : posters)
        p.join();
    EXPECT_EQ(offEngineThread.load(), kThreads);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach)) << "thread " << t;
        for (int i = 0; i < kEach; ++i)
            ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    EXPECT_TRUE(EngineThread::isEngineThread());
}

TEST_F(EngineThreadTest, DestroyingTheDirectorDropsWhatStillWaits) {
    bool ran = false;
    EngineThread::post([&] { ran = true; });
    Director::destroyInstance();
    EXPECT_EQ(EngineThread::pendingCount(), 0u);
    Director::getInstance();  // what the fixture's tear-down finds
    frames(1);
    EXPECT_FALSE(ran);
}

TEST_F(EngineThreadTest, RunAndWaitReturnsOnceAFrameHasRunTheWork) {
    Director::getInstance();
    std::atomic<bool> returned{false};
    std::atomic<bool> ranOnEngineThread{false};
    bool ran = false;
    std::thread host([&] {
        ran = EngineThread::runAndWait([&] { ranOnEngineThread = EngineThread::isEngineThread(); },
                                       60);
        returned = true;
    });
    while (!returned)
        frames(1);
    host.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnEngineThread);

    // On the engine thread itself it runs at once.
    int calls = 0;
    EXPECT_TRUE(EngineThread::runAndWait([&] { ++calls; }, 0));
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineThreadTest, RunAndWaitGivesUpWithoutFramesAndTheWorkRunsLater) {
    Director::getInstance();
    std::atomic<int> calls{0};
    bool ran = true;
    std::thread host([&] { ran = EngineThread::runAndWait([&] { ++calls; }, 0.05); });
    host.join();  // no frame runs meanwhile
    EXPECT_FALSE(ran);
    EXPECT_EQ(calls.load(), 0);
    frames(1);
    EXPECT_EQ(calls.load(), 1);  // still queued, it runs with the next frame

    // Dropped with the director: the caller is told at once, not at the end of its wait.
    std::atomic<bool> posted{false};
    std::thread late([&] {
        posted = true;
        ran = EngineThread::runAndWait([&] { ++calls; }, 60);
    });
    while (!posted || EngineThread::pendingCount() == 0)
        std::this_thread::yield();
    Director::destroyInstance();
    late.join();
    EXPECT_FALSE(ran);
    EXPECT_EQ(calls.load(), 1);
    Director::getInstance();  // what the fixture's tear-down finds
}

}  // namespace

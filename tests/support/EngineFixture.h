#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/View.h"
#include "engine/render/Renderer.h"

namespace testing_support {

/// A fresh director on the virtual clock with a 704 x 1056 design resolution on a frame of the
/// same size, a null renderer, and 1/60 s frames. Everything is torn down after each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs `n` frames.
    void frames(int n);
    /// Drains the autorelease pool (what the end of a frame does).
    void drain();

    std::unique_ptr<engine::View> view_;
    std::unique_ptr<engine::NullRenderer> renderer_;
};

/// The fixed start of the virtual clock in tests (2026-01-01 00:00:00 UTC).
constexpr int64_t kTestStartTime = 1767225600;

}  // namespace testing_support

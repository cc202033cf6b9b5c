#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace testing_support {

/// A renderer that keeps the batches of the last frame (vertices in frame pixels).
class RecordingRenderer : public engine::Renderer {
public:
    struct Recorded {
        engine::Texture2D* texture = nullptr;
        engine::BlendMode blend = engine::BlendMode::Alpha;
        bool clipped = false;
        engine::Rect clip;  // pixels, y down
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };

    explicit RecordingRenderer(const engine::Size& frameSize) : frameSize_(frameSize) {}
    engine::Size getFrameSize() const override { return frameSize_; }

    /// The batches of the frame being drawn or last drawn.
    const std::vector<Recorded>& batches() const { return batches_; }
    size_t triangleCount() const {
        size_t n = 0;
        for (const auto& b : batches_)
            n += b.indices.size() / 3;
        return n;
    }

protected:
    void onBeginFrame(const engine::Color4B&) override { batches_.clear(); }
    void submit(const Batch& batch) override {
        batches_.push_back(
            {batch.texture, batch.blend, batch.clipped, batch.clip, batch.vertices, batch.indices});
    }
    void onEndFrame() override {}

private:
    engine::Size frameSize_;
    std::vector<Recorded> batches_;
};

}  // namespace testing_support

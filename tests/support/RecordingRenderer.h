#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {
class Node;
}

namespace testing_support {

/// A renderer that keeps every batch of the frame being drawn or last drawn, so that tests can
/// check the geometry nodes submit. Installed on the director, it sees the director's view
/// transform (vertices in frame pixels, y down); drawing a node alone with `drawFrame` keeps the
/// identity transform (vertices in design points).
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

    /// A target of `frameSize` pixels (the design size unless told).
    explicit RecordingRenderer(const engine::Size& frameSize = engine::Size(704, 1056))
        : frameSize_(frameSize) {}
    engine::Size getFrameSize() const override { return frameSize_; }

    /// Draws `node` (and its subtree) as the root of one frame; returns that frame's batches.
    const std::vector<Recorded>& drawFrame(engine::Node* node);

    /// The batches of the frame being drawn or last drawn.
    const std::vector<Recorded>& batches() const { return batches_; }
    /// Every vertex of those batches, in submission order.
    std::vector<engine::Vertex> allVertices() const;
    /// The number of triangles in those batches.
    size_t triangleCount() const;

protected:
    void onBeginFrame(const engine::Color4B&) override { batches_.clear(); }
    void submit(const Batch& batch) override;
    void onEndFrame() override {}

private:
    engine::Size frameSize_;
    std::vector<Recorded> batches_;
};

}  // namespace testing_support

#pragma once

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace testing_support {

/// A renderer that keeps every batch it is handed, so tests can check the geometry nodes submit.
/// Its view transform is the identity: vertices stay in design points.
class RecordingRenderer : public engine::Renderer {
public:
    struct Recorded {
        engine::Texture2D* texture = nullptr;
        engine::BlendMode blend = engine::BlendMode::Alpha;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };

    engine::Size getFrameSize() const override { return engine::Size(704, 1056); }

    /// Draws `node` (and its subtree) as the root of one frame; returns the batches.
    const std::vector<Recorded>& drawFrame(engine::Node* node) {
        batches.clear();
        beginFrame(engine::Color4B(0, 0, 0, 255));
        node->visit(this, engine::DrawState());
        endFrame();
        return batches;
    }

    /// Every vertex of the last frame, in submission order.
    std::vector<engine::Vertex> allVertices() const {
        std::vector<engine::Vertex> out;
        for (const auto& b : batches)
            out.insert(out.end(), b.vertices.begin(), b.vertices.end());
        return out;
    }

    std::vector<Recorded> batches;

protected:
    void onBeginFrame(const engine::Color4B&) override {}
    void submit(const Batch& batch) override {
        batches.push_back(Recorded{batch.texture, batch.blend, batch.vertices, batch.indices});
    }
    void onEndFrame() override {}
};

}  // namespace testing_support

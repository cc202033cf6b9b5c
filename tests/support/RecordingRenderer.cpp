/*
 * Draws a node as a frame of its own and copies each submitted batch, so the totals can be read
 * after drawing.
 */
#include "support/RecordingRenderer.h"

#include "engine/scene/Node.h"

namespace testing_support {

const std::vector<RecordingRenderer::Recorded>& RecordingRenderer::drawFrame(engine::Node* node) {
    // Starting a frame empties the list, so the reference returned by an earlier call then shows
    // the new frame.
    beginFrame(engine::Color4B(0, 0, 0, 255));
    node->visit(this, engine::DrawState());
    endFrame();
    return batches_;
}

std::vector<engine::Vertex> RecordingRenderer::allVertices() const {
    std::vector<engine::Vertex> out;
    for (const Recorded& b : batches_)
        out.insert(out.end(), b.vertices.begin(), b.vertices.end());
    return out;
}

size_t RecordingRenderer::triangleCount() const {
    size_t n = 0;
    // Three indices make a triangle: 6 count as 2.
    for (const Recorded& b : batches_)
        n += b.indices.size() / 3;
    return n;
}

void RecordingRenderer::submit(const Batch& batch) {
    batches_.push_back(
        {batch.texture, batch.blend, batch.clipped, batch.clip, batch.vertices, batch.indices});
}

}  // namespace testing_support

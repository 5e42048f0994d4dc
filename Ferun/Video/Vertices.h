#pragma once

#include "Ferun/Video/GeometryList.h"
#include "Ferun/Video/VertexLayout.h"

namespace ferun::video {

// A mesh's vertices: floats laid out as the layout says, one vertex after another.
class Vertices : public GeometryList<float> {
public:
    explicit Vertices(Video& video);

    // Whole vertices held now: floats over the layout size; 0 without a layout.
    std::uint32_t getCount() const override;
    using GeometryList<float>::build;
    // The vertex step of a mesh's build on its own, for users that rebuild a shared list
    // outside a mesh's build (the terrain).
    void build(CommandBuffer& commandBuffer) { build(commandBuffer, MeshUsage::STATIC); }

    VertexLayout& getLayout() { return layout; }
    const VertexLayout& getLayout() const { return layout; }

private:
    VertexLayout layout;
};

} // namespace ferun::video

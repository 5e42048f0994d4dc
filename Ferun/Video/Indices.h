#pragma once

#include "Ferun/Video/GeometryList.h"

namespace ferun::video {

// A mesh's 32-bit indices into its vertices.
class Indices : public GeometryList<std::uint32_t> {
public:
    explicit Indices(Video& video);

    std::uint32_t getCount() const override { return static_cast<std::uint32_t>(data.size()); }
    using GeometryList<std::uint32_t>::build;
    void build(CommandBuffer& commandBuffer) { build(commandBuffer, MeshUsage::STATIC); }
};

} // namespace ferun::video

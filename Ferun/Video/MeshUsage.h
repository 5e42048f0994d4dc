#pragma once

#include <cstdint>

namespace ferun::video {

// How a mesh's own lists live on the GPU (Mesh::Usage).
enum class MeshUsage : std::uint32_t {
    // One device-local buffer filled through a staging upload; rebuilds release the old one
    // deferred. Loaded meshes.
    STATIC = 0,
    // One host-visible buffer of the exact size, written directly; rebuilds release the old one
    // deferred. The GUI's image and text quads.
    DYNAMIC = 1,
    // Two host-visible buffers used in turn, one a build, replaced only when the data outgrows
    // them. Data rebuilt every frame.
    STREAMING = 2
};

} // namespace ferun::video

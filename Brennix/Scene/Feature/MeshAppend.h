#pragma once

#include "Ferun/Core/Matrix.h"

#include <cstdint>
#include <vector>

namespace ferun::video {
class Mesh;
}

namespace brennix::scene::feature {

// Appends the source's triangles (its index list unrolled, if it has one) to a plain triangle
// list of the ground layout (position 3, texture coordinate 2, normal 3, tangent 4, then any
// floats of the owner's, left 0), transformed by the matrix. What the source lacks of the
// layout gets a default (an upward normal, a tangent along x), so a mesh of any layout
// merges. Returns the first vertex appended; nothing is built.
std::uint32_t appendMesh(ferun::video::Mesh& target, const ferun::video::Mesh& source, const ferun::core::Matrix& matrix);
// The same onto a list of vertices of the stride (at least the ground layout's 12 floats).
std::uint32_t appendMesh(std::vector<float>& out, std::uint32_t targetStride, const ferun::video::Mesh& source,
                         const ferun::core::Matrix& matrix);
// The vertices appendMesh appends for the source: its whole triangles' corners.
std::size_t getAppendedVertexCount(const ferun::video::Mesh& source);

} // namespace brennix::scene::feature

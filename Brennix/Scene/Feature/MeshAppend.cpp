#include "Brennix/Scene/Feature/MeshAppend.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Vertices.h"

#include <cmath>
#include <vector>

namespace brennix::scene::feature {

namespace {

// Where each part of the ground layout sits in the source's vertex, or -1 when the source
// lacks it.
struct SourceParts {
    std::int64_t offsets[4];
};

constexpr std::uint32_t groundSizes[4] = {3, 2, 3, 4};
constexpr std::uint32_t groundOffsets[4] = {0, 3, 5, 8};
// Position, texture coordinate, an upward normal and a tangent along x.
constexpr float groundDefaults[12] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1};

// A direction through the matrix's 3 x 3 part, to unit length; a zero one (a degenerate
// corner of a mod's mesh) takes the default instead of failing the whole tile.
void turnDirection(const float* m, float* value, const float* fallback)
{
    const float x = value[0];
    const float y = value[1];
    const float z = value[2];
    float tx = m[0] * x + m[4] * y + m[8] * z;
    float ty = m[1] * x + m[5] * y + m[9] * z;
    float tz = m[2] * x + m[6] * y + m[10] * z;
    const float length = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (length <= 0.0f) {
        value[0] = fallback[0];
        value[1] = fallback[1];
        value[2] = fallback[2];
        return;
    }
    value[0] = tx / length;
    value[1] = ty / length;
    value[2] = tz / length;
}

} // namespace

std::size_t getAppendedVertexCount(const ferun::video::Mesh& source)
{
    const std::uint32_t stride = source.getVertices().getLayout().getSize();
    const std::vector<float>& data = source.getVertices().getData();
    if (stride == 0 || data.size() < stride) {
        return 0;
    }
    const ferun::video::Indices* indices = source.getIndices();
    const bool indexed = indices != nullptr && !indices->getData().empty();
    return indexed ? indices->getData().size() / 3 * 3 : data.size() / stride / 3 * 3;
}

std::uint32_t appendMesh(ferun::video::Mesh& target, const ferun::video::Mesh& source, const ferun::core::Matrix& matrix)
{
    return appendMesh(target.getVertices().getData(), target.getVertices().getLayout().getSize(), source, matrix);
}

std::uint32_t appendMesh(std::vector<float>& out, std::uint32_t targetStride, const ferun::video::Mesh& source,
                         const ferun::core::Matrix& matrix)
{
    using ferun::video::VertexLayout;
    FERUN_ASSERT(targetStride >= 12);
    const auto first = static_cast<std::uint32_t>(out.size() / targetStride);
    const VertexLayout& layout = source.getVertices().getLayout();
    const std::uint32_t stride = layout.getSize();
    const std::vector<float>& data = source.getVertices().getData();
    if (stride == 0 || data.size() < stride) {
        return first;
    }
    const auto vertexCount = static_cast<std::uint32_t>(data.size() / stride);
    SourceParts parts{};
    const char* const names[4] = {VertexLayout::position, VertexLayout::textureCoordinate, VertexLayout::normal,
                                  VertexLayout::tangent};
    for (std::size_t part = 0; part < 4; ++part) {
        const std::uint32_t offset = layout.getOffset(names[part]);
        parts.offsets[part] = offset + groundSizes[part] <= stride && layout.getAttributeSize(names[part]) >= groundSizes[part]
                                  ? std::int64_t(offset)
                                  : -1;
    }
    const ferun::video::Indices* indices = source.getIndices();
    const bool indexed = indices != nullptr && !indices->getData().empty();
    const std::size_t count = getAppendedVertexCount(source);
    const std::size_t start = out.size();
    // Whole vertices at once: one growth of the list per mesh, the rest of each vertex 0.
    out.resize(start + count * targetStride, 0.0f);
    float* written = out.data() + start;
    const float* in = data.data();
    // The elements by pointer: the matrix's checked access costs a call per element in an
    // unoptimised build, and a forest tile appends thousands of vertices.
    const float* m = matrix.data();
    for (std::size_t corner = 0; corner < count; ++corner, written += targetStride) {
        const std::uint32_t vertex = indexed ? indices->getData()[corner] : static_cast<std::uint32_t>(corner);
        // A damaged index list leaves the corner at the defaults.
        const float* from = vertex < vertexCount ? in + std::size_t(vertex) * stride : nullptr;
        for (std::size_t part = 0; part < 4; ++part) {
            const std::int64_t offset = parts.offsets[part];
            for (std::uint32_t index = 0; index < groundSizes[part]; ++index) {
                written[groundOffsets[part] + index] =
                    from != nullptr && offset >= 0 ? from[offset + index] : groundDefaults[groundOffsets[part] + index];
            }
        }
        const float x = written[0];
        const float y = written[1];
        const float z = written[2];
        written[0] = m[0] * x + m[4] * y + m[8] * z + m[12];
        written[1] = m[1] * x + m[5] * y + m[9] * z + m[13];
        written[2] = m[2] * x + m[6] * y + m[10] * z + m[14];
        turnDirection(m, written + 5, groundDefaults + 5);
        turnDirection(m, written + 8, groundDefaults + 8);
    }
    return first;
}

} // namespace brennix::scene::feature

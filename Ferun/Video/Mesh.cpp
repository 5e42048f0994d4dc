#include "Ferun/Video/Mesh.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Video/CommandBuffer.h"
#include "Ferun/Video/MeshLoader.h"

#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <cmath>

namespace ferun::video {

using ferun::core::Matrix;
using ferun::core::Vector;

Mesh::Mesh(Video& video, const std::string& name, const std::filesystem::path& path) : Resource(video, name, path)
{
    setVertices(std::make_shared<Vertices>(video), true);
    setIndices(std::make_shared<Indices>(video), true);
}

Mesh::~Mesh()
{
    // The lists may outlive the mesh in other meshes; they must not point back at it.
    if (vertices->getOwner() == this) {
        vertices->release(true);
        vertices->setOwner(nullptr);
    }
    if (indices && indices->getOwner() == this) {
        indices->release(true);
        indices->setOwner(nullptr);
    }
    built = false;
}

void Mesh::setVertices(const std::shared_ptr<Vertices>& list, bool own)
{
    FERUN_ASSERT(list);
    if (vertices && vertices != list && vertices->getOwner() == this) {
        vertices->setOwner(nullptr);
    }
    vertices = list;
    if (own && vertices->getOwner() == nullptr) {
        vertices->setOwner(this);
    }
}

void Mesh::setIndices(const std::shared_ptr<Indices>& list, bool own)
{
    if (indices && indices != list && indices->getOwner() == this) {
        indices->setOwner(nullptr);
    }
    indices = list;
    if (indices && own && indices->getOwner() == nullptr) {
        indices->setOwner(this);
    }
}

void Mesh::load()
{
    MeshLoader(*this).load();
    Resource::load();
}

void Mesh::unload()
{
    vertices->unload();
    if (indices) {
        indices->unload();
    }
    loaded = false;
}

void Mesh::build(CommandBuffer& commandBuffer)
{
    if (vertices->getOwner() == this) {
        vertices->build(commandBuffer, usage);
    }
    if (indices && indices->getOwner() == this) {
        indices->build(commandBuffer, usage);
    }
    finishBuild(commandBuffer);
}

void Mesh::release()
{
    if (vertices->getOwner() == this) {
        vertices->release(true);
    }
    if (indices && indices->getOwner() == this) {
        indices->release(true);
    }
    built = false;
}

void Mesh::save() { MeshLoader(*this).save(); }

void Mesh::bind(CommandBuffer& commandBuffer)
{
    if (commandBuffer.boundMesh == this) {
        return;
    }
    if (vertices->getCurrentBuffer().isBuilt()) {
        const VkBuffer buffer = vertices->getCurrentBuffer().getHandle();
        const VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(commandBuffer.getHandle(), 0, 1, &buffer, &offset);
    }
    if (indices && indices->getCurrentBuffer().isBuilt()) {
        vkCmdBindIndexBuffer(commandBuffer.getHandle(), indices->getCurrentBuffer().getHandle(), 0,
                             VK_INDEX_TYPE_UINT32);
    }
    commandBuffer.boundMesh = this;
}

void Mesh::draw(CommandBuffer& commandBuffer) const
{
    if (indices) {
        if (indices->getBuiltCount() != 0) {
            vkCmdDrawIndexed(commandBuffer.getHandle(), indices->getBuiltCount(), 1, 0, 0, 0);
        }
    } else if (vertices->getBuiltCount() != 0) {
        vkCmdDraw(commandBuffer.getHandle(), vertices->getBuiltCount(), 1, 0, 0);
    }
}

void Mesh::add(const Mesh& mesh, const Matrix& matrix)
{
    FERUN_ASSERT(primitiveTopology == PrimitiveTopology::TRIANGLE_LIST);
    FERUN_ASSERT(primitiveTopology == mesh.getPrimitiveTopology());
    FERUN_ASSERT(vertices->getLayout().getSize() > 0);
    FERUN_ASSERT(vertices->getLayout().getSize() == mesh.vertices->getLayout().getSize());
    FERUN_ASSERT(!mesh.vertices->getData().empty());
    const std::uint32_t first = vertices->getCount();
    if (mesh.indices) {
        FERUN_ASSERT(indices);
        std::vector<std::uint32_t>& data = indices->getData();
        // Room for the appended indices before the loop, so a mesh appended to itself reads
        // its own list unmoved; the room at least doubles, as a reservation of exactly one more
        // mesh would copy the whole list again on every append.
        const std::size_t needed = data.size() + mesh.indices->getData().size();
        if (needed > data.capacity()) {
            data.reserve(std::max(needed, 2 * data.capacity()));
        }
        for (std::uint32_t index : mesh.indices->getData()) {
            data.push_back(index + first);
        }
    }
    // A mesh appended to itself reads its floats before they grow.
    const std::vector<float> appended = mesh.vertices->getData();
    const std::uint32_t count = mesh.vertices->getCount();
    vertices->getData().insert(vertices->getData().end(), appended.begin(), appended.end());
    transform(first, count, matrix);
}

void Mesh::transform(std::uint32_t firstVertex, std::uint32_t vertexCount, const Matrix& matrix)
{
    FERUN_ASSERT(std::uint64_t(firstVertex) + vertexCount <= vertices->getCount());
    const VertexLayout& layout = vertices->getLayout();
    const std::uint32_t stride = layout.getSize();
    const std::uint32_t position = layout.getOffset(VertexLayout::position);
    const std::uint32_t normal = layout.getOffset(VertexLayout::normal);
    const std::uint32_t tangent = layout.getOffset(VertexLayout::tangent);
    // An attribute at the end of the layout may be shorter than three floats; only whole ones
    // are transformed.
    const auto fits = [&](std::uint32_t offset) { return offset < stride && offset + 3 <= stride; };
    const auto direction = [&matrix](float* values) {
        const Vector turned(matrix[0] * values[0] + matrix[4] * values[1] + matrix[8] * values[2],
                            matrix[1] * values[0] + matrix[5] * values[1] + matrix[9] * values[2],
                            matrix[2] * values[0] + matrix[6] * values[1] + matrix[10] * values[2]);
        Vector normalized = turned;
        normalized.normalize();
        values[0] = normalized.x;
        values[1] = normalized.y;
        values[2] = normalized.z;
    };
    std::vector<float>& data = vertices->getData();
    for (std::uint32_t vertex = firstVertex; vertex < firstVertex + vertexCount; ++vertex) {
        float* values = data.data() + std::size_t(vertex) * stride;
        if (fits(position)) {
            float* point = values + position;
            const Vector moved = matrix * Vector(point[0], point[1], point[2], 1.0f);
            point[0] = moved.x;
            point[1] = moved.y;
            point[2] = moved.z;
        }
        if (fits(normal)) {
            direction(values + normal);
        }
        if (fits(tangent)) {
            direction(values + tangent);
        }
    }
}

void Mesh::computeTangents()
{
    const VertexLayout& layout = vertices->getLayout();
    if (primitiveTopology != PrimitiveTopology::TRIANGLE_LIST || indices
        || !layout.hasAttribute(VertexLayout::textureCoordinate) || !layout.hasAttribute(VertexLayout::normal)
        || !layout.hasAttribute(VertexLayout::tangent)) {
        return;
    }
    // Attributes shorter than the standard sizes cannot hold what is read and written.
    if (layout.getAttributeSize(VertexLayout::position) < 3 || layout.getAttributeSize(VertexLayout::textureCoordinate) < 2
        || layout.getAttributeSize(VertexLayout::normal) < 3 || layout.getAttributeSize(VertexLayout::tangent) < 4) {
        return;
    }
    const std::uint32_t stride = layout.getSize();
    const std::uint32_t position = layout.getOffset(VertexLayout::position);
    const std::uint32_t coordinate = layout.getOffset(VertexLayout::textureCoordinate);
    const std::uint32_t normalOffset = layout.getOffset(VertexLayout::normal);
    const std::uint32_t tangentOffset = layout.getOffset(VertexLayout::tangent);
    const std::uint32_t count = vertices->getCount();
    std::vector<float>& data = vertices->getData();
    const auto at = [&](std::uint32_t vertex, std::uint32_t offset) { return data.data() + std::size_t(vertex) * stride + offset; };
    const auto vector = [&](std::uint32_t vertex, std::uint32_t offset) {
        const float* values = at(vertex, offset);
        return Vector(values[0], values[1], values[2]);
    };

    std::vector<Vector> tangents(count, Vector(0, 0, 0, 1));
    std::vector<Vector> bitangents(count, Vector(0, 0, 0, 1));
    for (std::uint32_t triangle = 0; triangle < count / 3; ++triangle) {
        const std::uint32_t v0 = 3 * triangle;
        const Vector p0 = vector(v0, position);
        const Vector e1 = vector(v0 + 1, position) - p0;
        const Vector e2 = vector(v0 + 2, position) - p0;
        const float* c0 = at(v0, coordinate);
        const float* c1 = at(v0 + 1, coordinate);
        const float* c2 = at(v0 + 2, coordinate);
        const float du1 = c1[0] - c0[0];
        const float dv1 = c1[1] - c0[1];
        const float du2 = c2[0] - c0[0];
        const float dv2 = c2[1] - c0[1];
        const float determinant = du1 * dv2 - du2 * dv1;
        const float r = determinant != 0.0f ? 1.0f / determinant : 1.0f;
        const Vector tangent = (e1 * dv2 - e2 * dv1) * r;
        const Vector bitangent = (e2 * du1 - e1 * du2) * r;
        for (std::uint32_t vertex = v0; vertex < v0 + 3; ++vertex) {
            tangents[vertex] += tangent;
            bitangents[vertex] += bitangent;
        }
    }
    for (std::uint32_t vertex = 0; vertex < count; ++vertex) {
        const Vector normal = vector(vertex, normalOffset);
        const Vector& accumulated = tangents[vertex];
        Vector tangent = accumulated - normal * normal.dot(accumulated);
        float handedness = 1.0f;
        if (tangent.x != 0.0f || tangent.y != 0.0f || tangent.z != 0.0f) {
            tangent.normalize();
            handedness = normal.cross(accumulated).dot(bitangents[vertex]) < 0.0f ? 1.0f : -1.0f;
        } else if (normal.x == 0.0f && normal.y == 0.0f && normal.z == -1.0f) {
            tangent = Vector(-1, 0, 0);
        } else {
            tangent = ferun::core::Math::rotate(ferun::core::Math::getRotationBetween(Vector(0, 0, 1), normal),
                                                Vector(1, 0, 0));
        }
        float* values = at(vertex, tangentOffset);
        values[0] = tangent.x;
        values[1] = tangent.y;
        values[2] = tangent.z;
        values[3] = handedness;
    }
}

} // namespace ferun::video

#include "Ferun/Video/BoundingVolumes.h"

#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Video/Mesh.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ferun::video {

namespace {

// The smallest record of each kind: an empty name's zero byte and the fixed fields.
constexpr std::uint64_t minBoxRecordSize = 1 + 16 + 16;
constexpr std::uint64_t minOrientedBoxRecordSize = 1 + 16 + 16 + 3 * 4;
constexpr std::uint64_t minSphereRecordSize = 1 + 16 + 4;

template<class Volume>
bool readList(ferun::core::Packet& packet, std::uint64_t minimumRecordSize, std::vector<Volume>& volumes,
              std::unordered_map<std::string, std::uint32_t>& indices)
{
    const std::uint32_t count = packet.readCount(minimumRecordSize);
    if (count > ferun::core::limits::maxBoundingVolumes) {
        packet.invalidate("Too many bounding volumes (" + std::to_string(count) + ").");
    }
    if (!packet.isValid()) {
        return false;
    }
    volumes.assign(count, Volume());
    indices.clear();
    for (std::uint32_t index = 0; index < count; ++index) {
        volumes[index].deserialize(packet);
        if (!packet.isValid()) {
            return false;
        }
        if (!volumes[index].name.empty()) {
            indices.emplace(volumes[index].name, index);
        }
    }
    return true;
}

template<class Volume>
void writeList(ferun::core::Packet& packet, const std::vector<Volume>& volumes)
{
    packet.encode(static_cast<std::uint32_t>(volumes.size()));
    for (const Volume& volume : volumes) {
        volume.serialize(packet);
    }
}

} // namespace

BoundingVolumes::BoundingVolumes() : axisAlignedBoundingBoxes(1), orientedBoundingBoxes(1), boundingSpheres(1) {}

void BoundingVolumes::deserialize(ferun::core::Packet& packet)
{
    BoundingVolumes read;
    if (readList(packet, minBoxRecordSize, read.axisAlignedBoundingBoxes, read.axisAlignedBoundingBoxIndices)
        && readList(packet, minOrientedBoxRecordSize, read.orientedBoundingBoxes, read.orientedBoundingBoxIndices)
        && readList(packet, minSphereRecordSize, read.boundingSpheres, read.boundingSphereIndices)) {
        *this = std::move(read);
    }
}

void BoundingVolumes::serialize(ferun::core::Packet& packet) const
{
    writeList(packet, axisAlignedBoundingBoxes);
    writeList(packet, orientedBoundingBoxes);
    writeList(packet, boundingSpheres);
}

void BoundingVolumes::addOrientedBoundingBox(const OrientedBoundingBox& box)
{
    orientedBoundingBoxIndices.emplace(box.name, static_cast<std::uint32_t>(orientedBoundingBoxes.size()));
    orientedBoundingBoxes.push_back(box);
}

void BoundingVolumes::computeBox(const Mesh& mesh)
{
    const Vertices& vertices = mesh.getVertices();
    const VertexLayout& layout = vertices.getLayout();
    const std::uint32_t components = std::min(layout.getAttributeSize(VertexLayout::position), 3u);
    const std::uint32_t offset = layout.getOffset(VertexLayout::position);
    const std::uint32_t stride = layout.getSize();
    const std::uint32_t count = vertices.getCount();
    const float extreme = std::numeric_limits<float>::max();
    float minimum[3] = {extreme, extreme, extreme};
    float maximum[3] = {-extreme, -extreme, -extreme};
    const std::vector<float>& data = vertices.getData();
    for (std::uint32_t vertex = 0; vertex < count; ++vertex) {
        const std::size_t position = std::size_t(vertex) * stride + offset;
        for (std::uint32_t component = 0; component < components; ++component) {
            minimum[component] = std::min(minimum[component], data[position + component]);
            maximum[component] = std::max(maximum[component], data[position + component]);
        }
    }
    if (axisAlignedBoundingBoxes.empty()) {
        axisAlignedBoundingBoxes.emplace_back();
    }
    AxisAlignedBoundingBox& box = axisAlignedBoundingBoxes.front();
    box.setMin({minimum[0], minimum[1], minimum[2], 1});
    box.setMax({maximum[0], maximum[1], maximum[2], 1});
}

void BoundingVolumes::computeSphere(const Mesh& mesh)
{
    if (axisAlignedBoundingBoxes.empty()) {
        axisAlignedBoundingBoxes.emplace_back();
    }
    if (boundingSpheres.empty()) {
        boundingSpheres.emplace_back();
    }
    const AxisAlignedBoundingBox& box = axisAlignedBoundingBoxes.front();
    const ferun::core::Vector center((box.getMin().x + box.getMax().x) / 2, (box.getMin().y + box.getMax().y) / 2,
                                     (box.getMin().z + box.getMax().z) / 2, box.getMin().w);
    const Vertices& vertices = mesh.getVertices();
    const VertexLayout& layout = vertices.getLayout();
    const std::uint32_t components = std::min(layout.getAttributeSize(VertexLayout::position), 3u);
    const std::uint32_t offset = layout.getOffset(VertexLayout::position);
    const std::uint32_t stride = layout.getSize();
    const std::uint32_t count = vertices.getCount();
    const std::vector<float>& data = vertices.getData();
    float radiusSquared = 0.0f;
    for (std::uint32_t vertex = 0; vertex < count; ++vertex) {
        const std::size_t position = std::size_t(vertex) * stride + offset;
        float point[3] = {0, 0, 0};
        for (std::uint32_t component = 0; component < components; ++component) {
            point[component] = data[position + component];
        }
        const ferun::core::Vector difference = ferun::core::Vector(point[0], point[1], point[2]) - center;
        radiusSquared = std::max(radiusSquared, difference.getLengthSquared());
    }
    boundingSpheres.front().setCenter(center);
    boundingSpheres.front().setRadius(std::sqrt(radiusSquared));
}

void BoundingVolumes::compute(const Mesh& mesh)
{
    computeBox(mesh);
    computeSphere(mesh);
}

bool BoundingVolumes::operator==(const BoundingVolumes& other) const
{
    // The packet forms hold every field; comparing them keeps one definition of equality.
    ferun::core::Packet mine;
    ferun::core::Packet theirs;
    serialize(mine);
    other.serialize(theirs);
    return mine.getData() == theirs.getData() && axisAlignedBoundingBoxIndices == other.axisAlignedBoundingBoxIndices
        && orientedBoundingBoxIndices == other.orientedBoundingBoxIndices
        && boundingSphereIndices == other.boundingSphereIndices;
}

} // namespace ferun::video

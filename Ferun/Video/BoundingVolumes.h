#pragma once

#include "Ferun/Video/AxisAlignedBoundingBox.h"
#include "Ferun/Video/BoundingSphere.h"
#include "Ferun/Video/OrientedBoundingBox.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace ferun::video {

class Mesh;

// A mesh's named volumes: axis-aligned boxes, oriented boxes and spheres, each list with a map
// from name to the first volume of that name (unnamed volumes are not entered). A new set holds
// one unnamed default volume of each kind, which the fitting operations overwrite.
class BoundingVolumes : public ferun::core::Serializable {
public:
    BoundingVolumes();

    // Reads the three lists whole. Counts come from asset files: each is checked against the
    // bytes left and a ceiling before a list is sized, and a record that ends early or lies
    // leaves the set as it was (the packet turns invalid and its reader rejects the file).
    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;

    // Enters the name (an empty one too) unless it is taken, then appends a copy.
    void addOrientedBoundingBox(const OrientedBoundingBox& box);

    // The first box to the extent of the mesh's positions; the first sphere to that box's centre
    // and the distance to the farthest position. A list a record emptied gets a default volume
    // first. Names, other volumes and the maps stay as they are.
    void computeBox(const Mesh& mesh);
    void computeSphere(const Mesh& mesh);
    void compute(const Mesh& mesh);

    const std::vector<AxisAlignedBoundingBox>& getAxisAlignedBoundingBoxes() const { return axisAlignedBoundingBoxes; }
    const std::unordered_map<std::string, std::uint32_t>& getAxisAlignedBoundingBoxIndices() const
    {
        return axisAlignedBoundingBoxIndices;
    }
    const std::vector<OrientedBoundingBox>& getOrientedBoundingBoxes() const { return orientedBoundingBoxes; }
    const std::unordered_map<std::string, std::uint32_t>& getOrientedBoundingBoxIndices() const
    {
        return orientedBoundingBoxIndices;
    }
    const std::vector<BoundingSphere>& getBoundingSpheres() const { return boundingSpheres; }
    const std::unordered_map<std::string, std::uint32_t>& getBoundingSphereIndices() const
    {
        return boundingSphereIndices;
    }

    bool operator==(const BoundingVolumes& other) const;

private:
    std::vector<AxisAlignedBoundingBox> axisAlignedBoundingBoxes;
    std::unordered_map<std::string, std::uint32_t> axisAlignedBoundingBoxIndices;
    std::vector<OrientedBoundingBox> orientedBoundingBoxes;
    std::unordered_map<std::string, std::uint32_t> orientedBoundingBoxIndices;
    std::vector<BoundingSphere> boundingSpheres;
    std::unordered_map<std::string, std::uint32_t> boundingSphereIndices;
};

} // namespace ferun::video

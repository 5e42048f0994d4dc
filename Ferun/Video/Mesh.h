#pragma once

#include "Ferun/Core/Matrix.h"
#include "Ferun/Video/Bones.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/MeshUsage.h"
#include "Ferun/Video/PrimitiveTopology.h"
#include "Ferun/Video/Resource.h"
#include "Ferun/Video/Vertices.h"

#include <memory>

namespace ferun::video {

// Drawable geometry: a vertex list, an optional index list (null draws without indices), the
// topology, the bones of a skinned mesh and its named bounding volumes. Lists are shared: the
// first mesh that takes one as its own uploads and frees its buffers, the others draw from
// them. Loaded from a file by the mesh manager or made in code (quads, terrain, overlays).
class Mesh : public Resource {
public:
    using Usage = MeshUsage;

    // Owns a fresh, empty vertex list and index list; no bones, no bounding volumes.
    Mesh(Video& video, const std::string& name, const std::filesystem::path& path = {});
    // Owned lists lose their buffers at once and their owner.
    ~Mesh() override;

    void load() override;
    void unload() override;
    using Resource::build;
    // Uploads the owned lists as the usage says, then marks the mesh built.
    void build(CommandBuffer& commandBuffer) override;
    void release() override;
    void save() override;
    // Only static meshes are rebuilt from their data without their user noticing.
    bool isEvictionCandidate() const override
    {
        return Resource::isEvictionCandidate() && usage == Usage::STATIC && !vertices->getData().empty();
    }

    // Binds the lists' current buffers unless the command buffer has this mesh bound already.
    void bind(CommandBuffer& commandBuffer);
    // One draw of what the last build uploaded; nothing when that was empty.
    void draw(CommandBuffer& commandBuffer) const;

    // Appends the other mesh's vertices transformed by the matrix (and its indices shifted by
    // this mesh's vertex count). Both triangle lists of equal vertex sizes; nothing is built.
    void add(const Mesh& mesh, const ferun::core::Matrix& matrix);
    // Positions by the whole matrix; normals and tangent directions by its 3x3 part, normalised.
    void transform(std::uint32_t firstVertex, std::uint32_t vertexCount, const ferun::core::Matrix& matrix);
    // Per-vertex tangents and handedness of an unindexed triangle list with texture coordinates,
    // normals and tangents; other meshes are left as they are.
    void computeTangents();

    void setVertices(const std::shared_ptr<Vertices>& list, bool own);
    void setIndices(const std::shared_ptr<Indices>& list, bool own);
    Vertices& getVertices() const { return *vertices; }
    const std::shared_ptr<Vertices>& getVerticesPointer() const { return vertices; }
    Indices* getIndices() const { return indices.get(); }
    const std::shared_ptr<Indices>& getIndicesPointer() const { return indices; }
    PrimitiveTopology getPrimitiveTopology() const { return primitiveTopology; }
    void setPrimitiveTopology(PrimitiveTopology value) { primitiveTopology = value; }
    Usage getUsage() const { return usage; }
    void setUsage(Usage value) { usage = value; }
    Bones* getBones() const { return bones.get(); }
    void setBones(std::unique_ptr<Bones> table) { bones = std::move(table); }
    BoundingVolumes* getBoundingVolumes() const { return boundingVolumes.get(); }
    void setBoundingVolumes(std::unique_ptr<BoundingVolumes> set) { boundingVolumes = std::move(set); }

private:
    std::unique_ptr<Bones> bones;
    std::unique_ptr<BoundingVolumes> boundingVolumes;
    std::shared_ptr<Indices> indices;
    PrimitiveTopology primitiveTopology = PrimitiveTopology::TRIANGLE_LIST;
    Usage usage = Usage::STATIC;
    std::shared_ptr<Vertices> vertices;
};

} // namespace ferun::video

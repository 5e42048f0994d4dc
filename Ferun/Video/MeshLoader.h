#pragma once

#include "Ferun/Video/Bones.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/VertexLayout.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace ferun::video {

class Mesh;

// Reads a mesh from its file and writes meshes in the engine's binary format, MSH: "MSH", the
// version "1.0", an 8-bit bone count and the bones (name, 16 floats), the bounding volumes'
// record, an 8-bit attribute count and the attributes (name, 8-bit size), a 32-bit float count
// and the floats, a 32-bit index count and the indices (0: no index list). Little-endian, no
// padding, strings ended by a zero byte. Lives for one call.
class MeshLoader {
public:
    // What one MSH file holds.
    struct Content {
        std::unique_ptr<Bones> bones;
        std::unique_ptr<BoundingVolumes> boundingVolumes;
        VertexLayout layout;
        std::vector<float> vertices;
        // Without an index list the mesh draws its vertices in order.
        bool indexed = false;
        std::vector<std::uint32_t> indices;
    };

    explicit MeshLoader(Mesh& mesh) : mesh(mesh) {}

    // Reads the mesh's file by its extension (".msh"; other formats are read nothing) after
    // giving the mesh an empty bone table and a default set of bounding volumes. A file that
    // cannot be read or is damaged leaves an empty mesh and a warning; nothing is thrown.
    void load();
    // Writes a mesh that has a file as MSH.
    void save();

    void loadMSH();
    // Writes the bytes to a temporary file renamed over the ".msh" file; a mesh read from
    // another format loses its source file only after that succeeded, and then names the
    // ".msh" file. Counts the format cannot hold (more than 255 bones or attributes, an
    // attribute of more than 255 floats) are refused with a warning, as is a failed write.
    void saveMSH();

    // Reads MSH bytes (files come from mods). Counts are checked against the bytes left
    // before anything is sized and every index against the vertex count; a file that ends
    // early or lies is rejected whole. Returns "" or the reason for the rejection.
    static std::string readMSH(ferun::core::Packet& packet, Content& content);
    // Appends the MSH bytes; a null bone table writes none, a null set the default one, null
    // indices a count of 0. Refuses what one byte cannot count: returns "" or the reason.
    static std::string writeMSH(const Bones* bones, const BoundingVolumes* boundingVolumes, const VertexLayout& layout,
                                const std::vector<float>& vertices, const std::vector<std::uint32_t>* indices,
                                ferun::core::Packet& packet);

private:
    Mesh& mesh;
};

} // namespace ferun::video

#pragma once

#include "Ferun/Video/Bones.h"
#include "Ferun/Video/BoundingVolumes.h"
#include "Ferun/Video/VertexLayout.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace ferun::core {
class Packet;
}

namespace ferun::video {

class Mesh;

// Reads a mesh from its file (MSH, XML of versions 0.9 and 1.0, a subset of COLLADA) and
// writes meshes in the engine's binary format, MSH: "MSH", the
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

    // Reads the mesh's file by its extension after giving the mesh an empty bone table and a
    // default set of bounding volumes: ".msh", ".xml" or ".dae" (other extensions, upper-case
    // ones too, read nothing). A damaged MSH file leaves an empty mesh and a warning; an XML
    // or COLLADA file that cannot be read throws "Failed to load "<path>": <reason>." and
    // leaves the mesh empty. An XML mesh is then converted: written as MSH beside it, after
    // which the XML file is gone and the mesh names the ".msh" file. An XML version other
    // than "0.9" or "1.0" is read as nothing, with a warning, and converts nothing.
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
    // The same from a file: files larger than the maximum mesh file size are refused unread.
    static std::string readMSH(std::istream& stream, Content& content);
    // Appends the MSH bytes; a null bone table writes none, a null set the default one, null
    // indices a count of 0. Refuses what one byte cannot count: returns "" or the reason.
    // The XML readers fill content from the document's "mesh" element, the COLLADA reader from
    // the whole document. Files come from mods: every number that picks an element of a list
    // is checked against the list and a face has exactly three corners; what does not hold
    // throws with the reason, and content is then not meant to be used. The XML readers leave
    // the index list empty (unindexed) or fill it with indices below the vertex count.
    static void loadXML_0_9(const boost::property_tree::ptree& element, const std::string& meshName,
                            Content& content);
    static void loadXML_1_0(const boost::property_tree::ptree& element, Content& content);
    // A skin vertex with more than four influences keeps its four heaviest, scaled to the
    // weight of all of them; each such vertex adds a line to warnings.
    static void loadCOLLADA(const boost::property_tree::ptree& document, Content& content,
                            std::vector<std::string>& warnings);

    static std::string writeMSH(const Bones* bones, const BoundingVolumes* boundingVolumes, const VertexLayout& layout,
                                const std::vector<float>& vertices, const std::vector<std::uint32_t>* indices,
                                ferun::core::Packet& packet);

private:
    // Everything before the vertex list: the magic, version, bones, bounding volumes and layout.
    static std::string readMSHHead(ferun::core::Packet& packet, Content& content);
    static std::string checkMSHIndices(const Content& content);
    // Gives the mesh what was read; the lists of a reload replace the old ones.
    void apply(Content& content);
    void loadDocument(const std::string& extension);

    Mesh& mesh;
};

} // namespace ferun::video

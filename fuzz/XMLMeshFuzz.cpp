#include "Ferun/Core/Packet.h"
#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/MeshLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

namespace {

// Every influence of a position names a bone of the table, or is the padding (bone 0, weight 0).
bool influencesNameBones(const ferun::video::MeshLoader::Content& content)
{
    const ferun::video::VertexLayout& layout = content.layout;
    if (!layout.hasAttribute(ferun::video::VertexLayout::boneIndices)) {
        return true;
    }
    const std::uint32_t stride = layout.getSize();
    const std::uint32_t bones = layout.getOffset(ferun::video::VertexLayout::boneIndices);
    const std::uint32_t weights = layout.getOffset(ferun::video::VertexLayout::boneWeights);
    for (std::size_t vertex = 0; vertex + 1 <= content.vertices.size() / stride; ++vertex) {
        for (std::uint32_t influence = 0; influence < 4; ++influence) {
            const float bone = content.vertices[vertex * stride + bones + influence];
            const float weight = content.vertices[vertex * stride + weights + influence];
            if ((bone != 0 || weight != 0) && !(bone >= 0 && bone < float(content.bones->getNames().size()))) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// XML meshes come from mods: the first byte picks the version, the rest is the document. Any
// text either reads into a mesh whose every number picks an element that exists, which then
// writes as MSH and reads back, or is refused with an exception; never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const bool version0_9 = (data[0] & 1) == 0;
    ferun::video::MeshLoader::Content content;
    try {
        boost::property_tree::ptree document;
        ferun::core::readXMLText(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), document);
        const boost::property_tree::ptree& element = document.get_child("mesh");
        if (version0_9) {
            ferun::video::MeshLoader::loadXML_0_9(element, "Fuzz", content);
        } else {
            ferun::video::MeshLoader::loadXML_1_0(element, content);
        }
    } catch (const std::exception&) {
        return 0;
    }
    const std::uint32_t stride = content.layout.getSize();
    const std::size_t vertexCount = stride == 0 ? 0 : content.vertices.size() / stride;
    for (std::uint32_t index : content.indices) {
        if (index >= vertexCount) {
            __builtin_trap();
        }
    }
    if ((version0_9 && (content.indexed || content.vertices.size() % (3 * std::size_t(stride == 0 ? 1 : stride)) != 0))
        || !influencesNameBones(content)) {
        __builtin_trap();
    }
    ferun::core::Packet packet;
    if (!ferun::video::MeshLoader::writeMSH(content.bones.get(), content.boundingVolumes.get(), content.layout,
                                           content.vertices, content.indexed ? &content.indices : nullptr, packet)
             .empty()) {
        __builtin_trap();
    }
    ferun::video::MeshLoader::Content again;
    if (!ferun::video::MeshLoader::readMSH(packet, again).empty() || again.vertices != content.vertices
        || again.indices != content.indices) {
        __builtin_trap();
    }
    return 0;
}

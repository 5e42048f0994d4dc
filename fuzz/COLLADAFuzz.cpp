#include "Ferun/Core/XMLFile.h"
#include "Ferun/Video/MeshLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

// COLLADA files come from tools and mods: any text either reads into an unindexed triangle list
// whose influences name bones of the skin, at most four a vertex, or is refused with an
// exception; never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ferun::video::MeshLoader::Content content;
    std::vector<std::string> warnings;
    try {
        boost::property_tree::ptree document;
        ferun::core::readXMLText(std::string(reinterpret_cast<const char*>(data), size), document);
        ferun::video::MeshLoader::loadCOLLADA(document, content, warnings);
    } catch (const std::exception&) {
        return 0;
    }
    const ferun::video::VertexLayout& layout = content.layout;
    const std::uint32_t stride = layout.getSize();
    if (content.indexed || !content.indices.empty() || (stride != 0 && content.vertices.size() % stride != 0)
        || (stride == 0 && !content.vertices.empty())) {
        __builtin_trap();
    }
    if (layout.hasAttribute(ferun::video::VertexLayout::boneIndices)) {
        const std::uint32_t offset = layout.getOffset(ferun::video::VertexLayout::boneIndices);
        const float bones = static_cast<float>(content.bones->getNames().size());
        for (std::size_t vertex = 0; vertex < content.vertices.size() / stride; ++vertex) {
            for (std::uint32_t influence = 0; influence < 4; ++influence) {
                const float bone = content.vertices[vertex * stride + offset + influence];
                if (bone != 0 && !(bone >= 0 && bone < bones)) {
                    __builtin_trap();
                }
            }
        }
    }
    return 0;
}

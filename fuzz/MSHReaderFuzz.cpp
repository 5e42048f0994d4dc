#include "Ferun/Core/Packet.h"
#include "Ferun/Video/MeshLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

// Mesh files come from mods: any bytes either read into a mesh whose indices all name one of
// its vertices or are rejected whole, never crash, throw or allocate what a count claims.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ferun::core::Packet packet;
    packet.encodeData(data, size);
    ferun::video::MeshLoader::Content content;
    const std::string problem = ferun::video::MeshLoader::readMSH(packet, content);
    if (problem.empty()) {
        const std::uint32_t layoutSize = content.layout.getSize();
        const std::size_t vertexCount = layoutSize == 0 ? 0 : content.vertices.size() / layoutSize;
        for (std::uint32_t index : content.indices) {
            if (index >= vertexCount) {
                __builtin_trap();
            }
        }
        // What was read writes back to the same bytes (up to what follows the indices).
        ferun::core::Packet written;
        if (!ferun::video::MeshLoader::writeMSH(content.bones.get(), content.boundingVolumes.get(), content.layout,
                                               content.vertices, content.indexed ? &content.indices : nullptr, written)
                 .empty()
            || written.getSize() > size || std::memcmp(written.getData().data(), data, written.getSize()) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}

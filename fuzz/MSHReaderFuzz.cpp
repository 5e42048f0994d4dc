#include "Ferun/Core/Packet.h"
#include "Ferun/Video/MeshLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Floats compared by their bits: a NaN read from a file is the same NaN either way.
bool sameBytes(const std::vector<float>& left, const std::vector<float>& right)
{
    return left.size() == right.size()
        && (left.empty() || std::memcmp(left.data(), right.data(), left.size() * sizeof(float)) == 0);
}

} // namespace

// Mesh files come from mods: any bytes either read into a mesh whose indices all name one of
// its vertices or are rejected whole, never crash, throw or allocate what a count claims. A
// file larger than the reader's head block takes its fast way (the head parsed from the first
// block, the lists read straight from the file); with 64 KiB of zeros appended, which no reader
// looks at, every input takes it, and it must give what reading the same bytes whole gives.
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
    std::string padded(reinterpret_cast<const char*>(data), size);
    padded.append(64 * 1024, '\0');
    std::istringstream file(padded);
    ferun::video::MeshLoader::Content fromFile;
    const std::string fileProblem = ferun::video::MeshLoader::readMSH(file, fromFile);
    ferun::core::Packet whole;
    whole.encodeData(padded.data(), padded.size());
    ferun::video::MeshLoader::Content fromWhole;
    const std::string wholeProblem = ferun::video::MeshLoader::readMSH(whole, fromWhole);
    if (fileProblem != wholeProblem
        || (fileProblem.empty()
            && (!sameBytes(fromFile.vertices, fromWhole.vertices) || fromFile.indices != fromWhole.indices
                || fromFile.indexed != fromWhole.indexed || fromFile.layout.getSize() != fromWhole.layout.getSize()
                || fromFile.bones->getNames() != fromWhole.bones->getNames()))) {
        __builtin_trap();
    }
    return 0;
}

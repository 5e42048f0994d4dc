#include "Ferun/Core/Packet.h"
#include "Ferun/Video/Animation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Animation files come from mods: any bytes either read into a clip whose every bone holds all
// its frames or are rejected whole, never crash, throw or allocate what a count claims.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ferun::core::Packet packet;
    packet.encodeData(data, size);
    ferun::video::Animation::Content content;
    const std::string problem = ferun::video::Animation::readANM(packet, content);
    if (problem.empty()) {
        for (const auto& keyframes : content.bones) {
            if (keyframes.size() != content.frameCount) {
                __builtin_trap();
            }
        }
        // What was read writes back to the same bytes (up to what follows the last keyframe).
        ferun::core::Packet written;
        if (!ferun::video::Animation::writeANM(content.boneNames, content.bones, content.frameCount, content.frameRate,
                                               written)
                 .empty()
            || written.getSize() > size || std::memcmp(written.getData().data(), data, written.getSize()) != 0) {
            __builtin_trap();
        }
    }
    return 0;
}

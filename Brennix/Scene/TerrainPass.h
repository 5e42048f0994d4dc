#pragma once

#include "Ferun/Core/Color.h"
#include "Ferun/Core/Matrix.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace ferun::video {
class Framebuffer;
class Mesh;
class PrimaryCommandBuffer;
class Texture;
class Video;
} // namespace ferun::video

namespace brennix::scene {

struct TerrainSize;

// The passes that render the terrain's textures from the map (heightmap, groundmaps): each mesh
// drawn flat into its target through the map's orthographic projection, the mask texture bound
// as set 1, recorded into one-time command buffers of the calling thread that are submitted and
// waited for. A large mesh (a big map's hundreds of thousands of stamps) is drawn a run of
// triangles per submission, the later runs through the target's "Continue" framebuffer, so that
// no single submission keeps a slow device busy past the wait's limit. The uniform buffer lives
// for the passes only.
class TerrainPass {
public:
    struct Target {
        // Cleared first; the continuation loads what the runs before drew.
        ferun::video::Framebuffer* framebuffer;
        ferun::video::Framebuffer* continuation;
        ferun::video::Mesh* mesh;
        // The index from which the mesh's quads are small (none by default).
        std::uint32_t smallFrom = std::numeric_limits<std::uint32_t>::max();
    };
    // Indices drawn per submission: 8,192 quads. A software rasterizer on a loaded machine takes
    // about 2.5 s for 32,768 of the groundmaps' large blended stamps, and a submission the device
    // has not finished within 10 s ends the program: each one stays well below that.
    static constexpr std::uint32_t indicesPerSubmission = 6 * 8192;
    // Indices drawn per submission from a target's first small quad on: 65,536 quads of a few
    // texels each, which cost the device their setup more than their fragments (the groundmaps'
    // sample stamps: about 0.1 s a submission on the software driver). Each submission ends in
    // a wait that drains the device, so fewer of them save a third of a large map's passes.
    static constexpr std::uint32_t smallIndicesPerSubmission = 6 * 65536;
    // The projection's block: 64 bytes of vertex uniforms, no fragment uniforms.
    struct Uniforms {
        ferun::core::Matrix projection;
        std::uint8_t unused = 0;
        static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
        static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
    };

    // The map from (0, 0) to its extent onto the whole target.
    static ferun::core::Matrix getProjection(const TerrainSize& size);

    // Records and submits the passes; commandBuffer is begun, holds the uploads already
    // recorded, and is ended and submitted here.
    static void draw(ferun::video::Video& video, ferun::video::PrimaryCommandBuffer& commandBuffer,
                     const char* pipeline, ferun::video::Texture& mask, const ferun::core::Matrix& projection,
                     const ferun::core::Color& clearColor, const std::vector<Target>& targets);
};

} // namespace brennix::scene

#pragma once

#include <cstdint>

namespace ferun::video {

class Texture;

// Reads a file texture's file into it, by the file's extension (in lower case): DDS (DXT1,
// DXT3 or DXT5 blocks of every mip level), PNG (the samples as stored) or an XML descriptor
// (settings only: a render target or a texture its owner fills). DDS and descriptor failures
// throw; a PNG that cannot be read is a warning and leaves the texture empty or partial.
class TextureLoader {
public:
    explicit TextureLoader(Texture& texture) : texture(texture) {}

    void load();
    // A size outside 1 to the texture limit, more levels than the size halves into, or fewer
    // block bytes than the levels need reject the file whole.
    void loadDDS();
    void loadPNG();

    // The levels a size halves into down to one pixel: floor(log2(larger side)) + 1.
    static std::uint32_t getMipChainLength(std::uint32_t width, std::uint32_t height);
    // The bytes of the 4 x 4 blocks of that many levels, from the full size down.
    static std::uint64_t getBlockBytes(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                       std::uint64_t blockBytes);

private:
    Texture& texture;
};

} // namespace ferun::video

#pragma once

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
    void loadDDS();
    void loadPNG();

private:
    Texture& texture;
};

} // namespace ferun::video

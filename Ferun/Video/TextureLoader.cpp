#include "Ferun/Video/TextureLoader.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/XMLLoader.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/Texture.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

namespace ferun::video {

namespace {

std::uint32_t wordAt(const unsigned char* header, std::size_t offset)
{
    return static_cast<std::uint32_t>(header[offset]) | static_cast<std::uint32_t>(header[offset + 1]) << 8 |
           static_cast<std::uint32_t>(header[offset + 2]) << 16 | static_cast<std::uint32_t>(header[offset + 3]) << 24;
}

} // namespace

void TextureLoader::load()
{
    std::string extension = texture.getPath().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    if (extension == ".dds") {
        loadDDS();
    } else if (extension == ".png") {
        loadPNG();
    } else if (extension == ".xml") {
        ferun::core::XMLLoader("texture").load(texture);
    } else {
        FERUN_THROW("Unsupported file extension: \"" + extension + "\".");
    }
}

void TextureLoader::loadDDS()
{
    const std::string path = texture.getPath().string();
    std::ifstream stream(texture.getPath(), std::ios::binary | std::ios::ate);
    if (!stream) {
        FERUN_THROW("Could not open file \"" + path + "\".");
    }
    const std::streamoff length = stream.tellg();
    stream.seekg(0);
    char code[4] = {};
    if (!stream.read(code, sizeof(code))) {
        FERUN_THROW("Could not read DDS file code from \"" + path + "\".");
    }
    if (std::memcmp(code, "DDS ", 4) != 0) {
        FERUN_THROW("File \"" + path + "\" is not DDS.");
    }
    unsigned char header[124] = {};
    if (!stream.read(reinterpret_cast<char*>(header), sizeof(header))) {
        FERUN_THROW("Could not read DDS header from \"" + path + "\".");
    }
    if ((wordAt(header, 76) & 4u) == 0) {
        FERUN_THROW("Unknown texture format in \"" + path + "\".");
    }
    // Textures come from mods: the size, the levels and the blocks they need are checked
    // here, before a float holds a size or anything is allocated for the blocks.
    const std::uint32_t width = wordAt(header, 12);
    const std::uint32_t height = wordAt(header, 8);
    if (width == 0 || height == 0 || width > ferun::core::limits::maxTextureSide ||
        height > ferun::core::limits::maxTextureSide) {
        FERUN_THROW("File \"" + path + "\" has size " + std::to_string(width) + "x" + std::to_string(height) +
                    ", outside 1 to " + std::to_string(ferun::core::limits::maxTextureSide) + ".");
    }
    const std::uint32_t levels = std::max<std::uint32_t>(wordAt(header, 24), 1);
    if (levels > getMipChainLength(width, height)) {
        FERUN_THROW("File \"" + path + "\" has " + std::to_string(levels) + " mip levels, more than its size allows.");
    }
    // The size first: it resets the bits of the formats that fix them.
    texture.setSize(ferun::core::Vector(static_cast<float>(width), static_cast<float>(height), 0, 1));
    const char* fourCC = reinterpret_cast<const char*>(header + 80);
    if (std::memcmp(fourCC, "DXT1", 4) == 0) {
        texture.setFormat(TextureFormat::BC1RGBUnormBlock);
        texture.setBitsPerPixel(24);
    } else if (std::memcmp(fourCC, "DXT3", 4) == 0) {
        texture.setFormat(TextureFormat::BC2UnormBlock);
        texture.setBitsPerPixel(32);
    } else if (std::memcmp(fourCC, "DXT5", 4) == 0) {
        texture.setFormat(TextureFormat::BC3UnormBlock);
        texture.setBitsPerPixel(32);
    } else {
        FERUN_THROW("Unknown texture compression in \"" + path + "\".");
    }
    texture.setMipLevels(wordAt(header, 24));
    if (static_cast<std::uint64_t>(length) > ferun::core::limits::maxDDSFileSize) {
        FERUN_THROW("File \"" + path + "\" is larger than a texture may be.");
    }
    const std::uint64_t blockBytes = texture.getFormat() == TextureFormat::BC1RGBUnormBlock ? 8 : 16;
    const std::uint64_t needed = getBlockBytes(width, height, levels, blockBytes);
    if (static_cast<std::uint64_t>(length) - 128 < needed) {
        FERUN_THROW("File \"" + path + "\" holds " + std::to_string(length - 128) + " bytes of blocks, " +
                    std::to_string(needed) + " needed.");
    }
    std::vector<std::uint8_t>& pixels = texture.getPixels();
    pixels.resize(static_cast<std::size_t>(length - 128));
    if (!pixels.empty() && !stream.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) {
        pixels.clear();
        FERUN_THROW("Could not read DDS data from \"" + path + "\".");
    }
}

std::uint32_t TextureLoader::getMipChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t side = std::max(width, height);
    std::uint32_t length = 1;
    while (side > 1) {
        side /= 2;
        ++length;
    }
    return length;
}

std::uint64_t TextureLoader::getBlockBytes(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                           std::uint64_t blockBytes)
{
    std::uint64_t total = 0;
    for (std::uint32_t level = 0; level < levels; ++level) {
        total += blockBytes * ((std::uint64_t(width) + 3) / 4) * ((std::uint64_t(height) + 3) / 4);
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return total;
}

void TextureLoader::loadPNG()
{
    // The format follows from the bits the file has, whatever an earlier load left.
    texture.setFormat(TextureFormat::Undefined);
    ferun::core::Vector size = texture.getSize();
    std::uint32_t bitsPerPixel = texture.getBitsPerPixel();
    if (!PNG::read(texture.getPath(), texture.getPixels(), size, bitsPerPixel)) {
        FERUN_LOG_WARNING("Could not load texture \"" + texture.getName() + "\" from file \"" +
                          texture.getPath().string() + "\".");
    }
    texture.setSize(size);
    texture.setBitsPerPixel(bitsPerPixel);
}

} // namespace ferun::video

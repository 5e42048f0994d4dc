#include "Ferun/Video/TextureLoader.h"

#include "Ferun/Video/PNG.h"
#include "Ferun/Video/Texture.h"

#include "Support/ExceptionChain.h"
#include "Support/TempDirectory.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using ferun::test::endsWith;
using ferun::test::messageOf;
using ferun::test::VideoHarness;
using ferun::video::PNG;
using ferun::video::Texture;
using ferun::video::TextureFormat;

namespace {

const std::filesystem::path loaderTextures = std::filesystem::path(FERUN_VIDEO_TEST_DATA) / "Textures";

std::string readFileBytes(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream stream(path, std::ios::binary);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void putWord(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int shift = 0; shift < 4; ++shift) {
        bytes[offset + static_cast<std::size_t>(shift)] = static_cast<char>((value >> (8 * shift)) & 0xff);
    }
}

// A DDS file: the code, a header with the size, mip count, pixel-format flags and FourCC,
// then the blocks.
std::string dds(std::uint32_t width, std::uint32_t height, std::uint32_t mips, std::uint32_t flags,
                const char* fourCC, std::size_t dataSize)
{
    std::string bytes(128 + dataSize, '\0');
    bytes.replace(0, 4, "DDS ");
    putWord(bytes, 4, 124);
    putWord(bytes, 4 + 8, height);
    putWord(bytes, 4 + 12, width);
    putWord(bytes, 4 + 24, mips);
    putWord(bytes, 4 + 76, flags);
    bytes.replace(4 + 80, 4, fourCC, 4);
    for (std::size_t index = 128; index < bytes.size(); ++index) {
        bytes[index] = static_cast<char>(index * 7);
    }
    return bytes;
}

} // namespace

TEST(TextureLoader, DDSBlocksWithTheirMipLevels)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory data;
    {
        // 8 x 8 in DXT1 with 4 levels: 4 + 1 + 1 + 1 blocks of 8 bytes. Capitals in the
        // extension still read as DDS.
        writeBytes(data / "Stone.DDS", dds(8, 8, 4, 4, "DXT1", 56));
        Texture stone(video, "Stone", data / "Stone.DDS");
        stone.load();
        EXPECT_EQ(stone.getFormat(), TextureFormat::BC1RGBUnormBlock);
        EXPECT_EQ(stone.getBitsPerPixel(), 24u);
        EXPECT_EQ(stone.getSize().x, 8);
        EXPECT_EQ(stone.getMipLevels(), 4u);
        EXPECT_EQ(stone.getPixels().size(), 56u);
        stone.build();
        EXPECT_EQ(stone.getImageMipLevels(), 4u);

        // DXT5 with a mip count of 0 builds one level.
        writeBytes(data / "Glass.dds", dds(4, 4, 0, 4, "DXT5", 16));
        Texture glass(video, "Glass", data / "Glass.dds");
        glass.load();
        EXPECT_EQ(glass.getFormat(), TextureFormat::BC3UnormBlock);
        EXPECT_EQ(glass.getBitsPerPixel(), 32u);
        glass.build();
        EXPECT_EQ(glass.getImageMipLevels(), 1u);

        // Blocks given in code that miss levels fail the build before any GPU object.
        Texture shortTexture(video, "Short", ferun::core::Vector(8, 8, 0, 1), TextureFormat::BC2UnormBlock,
                             std::vector<std::uint8_t>(40, 7));
        shortTexture.setMipLevels(4);
        EXPECT_THROW(shortTexture.build(), std::exception);
        EXPECT_FALSE(shortTexture.isBuilt());
    }
    struct Case {
        const char* file;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"Empty.dds", "", "Could not read DDS file code from"},
        {"Picture.dds", "\x89PNG", " is not DDS."},
        {"Cut.dds", dds(4, 4, 1, 4, "DXT1", 8).substr(0, 60), "Could not read DDS header from"},
        {"Masks.dds", dds(4, 4, 1, 0x40, "DXT1", 8), "Unknown texture format in"},
        {"Extended.dds", dds(4, 4, 1, 4, "DX10", 8), "Unknown texture compression in"},
        // Sizes, levels and blocks are checked before anything is sized from them.
        {"Flat.dds", dds(4, 0, 1, 4, "DXT1", 8), " has size 4x0, outside 1 to 16384."},
        {"Wide.dds", dds(16385, 4, 1, 4, "DXT1", 8), " has size 16385x4, outside 1 to 16384."},
        {"Endless.dds", dds(0xFFFFFFFF, 4, 1, 4, "DXT1", 8), " has size 4294967295x4, outside 1 to 16384."},
        {"Deep.dds", dds(8, 8, 5, 4, "DXT1", 64), " has 5 mip levels, more than its size allows."},
        {"Short.dds", dds(8, 8, 4, 4, "DXT3", 40), " holds 40 bytes of blocks, 112 needed."},
        {"Other.ext", "<texture/>", "Unsupported file extension: \".ext\"."},
    };
    for (const Case& testCase : cases) {
        writeBytes(data / testCase.file, testCase.bytes);
        Texture texture(video, "Bad", data / testCase.file);
        const std::string message = messageOf([&] { texture.load(); });
        EXPECT_NE(message.find(testCase.message), std::string::npos) << testCase.file << ": " << message;
        EXPECT_FALSE(texture.isLoaded()) << testCase.file;
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(TextureLoader, PNGSamplesAsStored)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory data;
    {
        // RGBA reads, builds and reads back byte for byte.
        Texture rgba(video, "RGBA", loaderTextures / "RGBA.png");
        rgba.load();
        const std::vector<std::uint8_t> stored{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 255, 255, 255, 0};
        EXPECT_EQ(rgba.getPixels(), stored);
        EXPECT_EQ(rgba.getFormat(), TextureFormat::R8G8B8A8Unorm);
        rgba.setMipLevels(1);
        rgba.build();
        rgba.setPixelsFromImage();
        EXPECT_EQ(rgba.getPixels(), stored);

        // Grey is one byte a pixel; RGB loads as 24 bits.
        Texture grey(video, "Grey", loaderTextures / "Grey.png");
        grey.load();
        EXPECT_EQ(grey.getPixels(), (std::vector<std::uint8_t>{0, 128, 255}));
        EXPECT_EQ(grey.getFormat(), TextureFormat::R8Unorm);
        EXPECT_EQ(grey.getSize().x, 3);
        Texture rgb(video, "RGB", loaderTextures / "RGB.png");
        rgb.load();
        EXPECT_EQ(rgb.getBitsPerPixel(), 24u);
        EXPECT_EQ(rgb.getFormat(), TextureFormat::R8G8B8Unorm);

        // Damaged files warn and load what they had, never throw: a foreign file nothing, a cut
        // file the full-size array, a header beyond the largest side nothing.
        const std::string whole = readFileBytes(loaderTextures / "RGBA.png");
        const std::pair<const char*, std::string> damaged[] = {
            {"Foreign.png", "GIF89a and more bytes"},
            {"Cut.png", whole.substr(0, whole.size() - 30)},
            {"Huge.png", readFileBytes(loaderTextures / "Huge.png")},
        };
        for (const auto& [file, bytes] : damaged) {
            writeBytes(data / file, bytes);
            Texture texture(video, file, data / file);
            EXPECT_NO_THROW(texture.load()) << file;
            EXPECT_TRUE(texture.isLoaded()) << file;
            EXPECT_TRUE(harness.getLog().contains("Could not load texture \"" + std::string(file) + "\" from file"))
                << file;
        }
        std::vector<std::uint8_t> pixels;
        ferun::core::Vector size;
        std::uint32_t bits = 0;
        std::istringstream cut(whole.substr(0, whole.size() - 30));
        EXPECT_FALSE(PNG::read(cut, pixels, size, bits));
        EXPECT_EQ(pixels.size(), 16u);
        EXPECT_FALSE(PNG::read(data / "Missing.png", pixels, size, bits));
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

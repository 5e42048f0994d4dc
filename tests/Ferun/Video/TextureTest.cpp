#include "Ferun/Video/Texture.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

using ferun::core::Vector;
using ferun::test::messageOf;
using ferun::test::VideoHarness;
using ferun::video::Texture;
using ferun::video::TextureFormat;

namespace {

// Distinct bytes for every level, so a read-back shows which level an image holds.
std::vector<std::uint8_t> mipChain(std::uint32_t width, std::uint32_t height, std::uint32_t levels)
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t level = 0; level < levels; ++level) {
        for (std::uint32_t index = 0; index < width * height * 4; ++index) {
            bytes.push_back(static_cast<std::uint8_t>(level * 64 + index));
        }
        width = std::max(width / 2, 1u);
        height = std::max(height / 2, 1u);
    }
    return bytes;
}

} // namespace

TEST(Texture, UploadsKeptMipLevelsAndReadsBack)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        const std::vector<std::uint8_t> chain = mipChain(8, 4, 4);
        // Levels 8x4, 4x2, 2x1, 1x1 of 4 bytes: 128 + 32 + 8 + 4 bytes.
        ASSERT_EQ(chain.size(), 172u);
        struct Case {
            std::uint32_t skipped;
            std::uint32_t width;
            std::uint32_t height;
            std::uint32_t levels;
            std::size_t offset;
        };
        const Case cases[] = {{0, 8, 4, 4, 0}, {1, 4, 2, 3, 128}, {2, 2, 1, 2, 160}, {9, 1, 1, 1, 168}};
        for (const Case& test : cases) {
            SCOPED_TRACE(test.skipped);
            Texture texture(video, "Chain", Vector(8, 4), TextureFormat::R8G8B8A8Unorm, chain);
            texture.setMipLevels(4);
            texture.setSkippedMipLevels(test.skipped);
            texture.build();
            EXPECT_EQ(texture.getImageWidth(), test.width);
            EXPECT_EQ(texture.getImageHeight(), test.height);
            EXPECT_EQ(texture.getImageMipLevels(), test.levels);
            EXPECT_EQ(video.getMemoryBudget().getUsed(), texture.getAllocatedSize());
            // The read-back takes the image's first level at the texture's size.
            texture.setSize(Vector(static_cast<float>(test.width), static_cast<float>(test.height)));
            texture.setPixelsFromImage();
            const std::vector<std::uint8_t> expected(chain.begin() + test.offset,
                                                     chain.begin() + test.offset + test.width * test.height * 4);
            EXPECT_EQ(texture.getPixels(), expected);
            texture.release();
            EXPECT_EQ(video.getMemoryBudget().getUsed(), 0u);
        }
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Texture, RefusesPixelsThatDoNotHoldTheChainBeforeMakingAnything)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::video::MemoryAllocator& allocator = video.getRenderer().getAllocator();
        struct Case {
            const char* name;
            Vector size;
            TextureFormat format;
            std::uint32_t levels;
            std::uint32_t skipped;
            std::size_t bytes;
            const char* failure;
        };
        const Case cases[] = {
            // Only the last kept level is short.
            {"LastLevel", Vector(8, 4), TextureFormat::R8G8B8A8Unorm, 4, 0, 171, "holds 171 bytes of pixels, 172 needed."},
            // Nothing beyond the skipped levels.
            {"Skipped", Vector(8, 4), TextureFormat::R8G8B8A8Unorm, 4, 1, 128, "Skipped: 128 > 128"},
            {"RGB", Vector(2, 2), TextureFormat::R8G8B8Unorm, 1, 0, 12,
             "Texture \"RGB\" has unsupported format (24 bits uncompressed)."},
            // More levels than halving allows comes from a damaged file, not a real chain.
            {"Levels", Vector(4, 4), TextureFormat::R8G8B8A8Unorm, 40, 0, 1 << 20, "40 mip levels, more than"},
            {"Huge", Vector(1 << 20, 1), TextureFormat::R8Unorm, 1, 0, 1 << 20, "outside 1 to"},
            // A block of a 2x1 level of BC3 is a whole 16 bytes.
            {"Blocks", Vector(2, 1), TextureFormat::BC3UnormBlock, 1, 0, 15, "holds 15 bytes of pixels, 16 needed."},
        };
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            Texture texture(video, test.name, test.size, test.format, std::vector<std::uint8_t>(test.bytes));
            texture.setMipLevels(test.levels);
            texture.setSkippedMipLevels(test.skipped);
            const std::string message = messageOf([&] { texture.build(); });
            EXPECT_NE(message.find(test.failure), std::string::npos) << message;
            EXPECT_FALSE(texture.isBuilt());
            EXPECT_EQ(allocator.getAllocationCount(), 0u);
        }
        // The same BC3 level with its whole block builds.
        Texture blocks(video, "Blocks", Vector(2, 1), TextureFormat::BC3UnormBlock, std::vector<std::uint8_t>(16));
        blocks.build();
        EXPECT_TRUE(blocks.isBuilt());
        blocks.release();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Texture, DescriptorsDescribeRenderTargetsThatFollowTheDisplay)
{
    VideoHarness::Options options;
    options.resolution = ferun::video::Display::Resolution(321, 241);
    VideoHarness harness(std::move(options));
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::TempDirectory directory;
        ferun::test::writeFile(directory / "Display.xml",
                               "<texture format=\"RGBA_8\" matchDisplayResolution=\"true\" size=\"1 1\">"
                               "<filtering>Cubic</filtering><wrapping>Repeat</wrapping><colour>red</colour></texture>");
        ferun::test::writeFile(directory / "Depth.xml", "<texture><format>DEPTH_32F</format><size>16 8</size></texture>");
        ferun::test::writeFile(directory / "Wrong.xml", "<image format=\"RGBA_8\"/>");
        ferun::test::writeFile(directory / "Picture.png", "not read yet");

        Texture display(video, "Display", directory / "Display.xml");
        display.load();
        EXPECT_TRUE(harness.getLog().contains("Undefined texture filtering \"Cubic\"."));
        EXPECT_TRUE(harness.getLog().contains("Invalid node \"colour\"."));
        EXPECT_EQ(display.getFiltering(), Texture::linear);
        EXPECT_EQ(display.getWrapping(), ferun::video::TextureWrapping::Repeat);
        display.setResolutionScale(Vector(0.5f, 0.5f, 0, 1));
        display.build();
        // Halves are rounded away from zero.
        EXPECT_EQ(display.getImageWidth(), 161u);
        EXPECT_EQ(display.getImageHeight(), 121u);
        EXPECT_EQ(display.getBitsPerPixel(), 32u);
        // Render targets keep no pixels: never worth evicting.
        EXPECT_FALSE(display.isEvictionCandidate());

        Texture depth(video, "Depth", directory / "Depth.xml");
        depth.load();
        depth.setSize(depth.getSize());
        depth.build();
        EXPECT_EQ(depth.getImageWidth(), 16u);
        // Never drawn into, so only its size is known.
        depth.setPixelsFromImage();
        EXPECT_EQ(depth.getPixels().size(), 16u * 8 * 4);

        Texture wrong(video, "Wrong", directory / "Wrong.xml");
        try {
            wrong.load();
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& exception) {
            const std::vector<std::string> chain = ferun::test::getMessageChain(exception);
            EXPECT_TRUE(ferun::test::endsWith(chain.back(), "Expected \"texture\" instead of \"image\"."));
        }
        EXPECT_FALSE(wrong.isLoaded());
        Texture picture(video, "Picture", directory / "Picture.png");
        // A ".png" that is no PNG is a warning, never an exception; it loads without pixels.
        EXPECT_NO_THROW(picture.load());
        EXPECT_TRUE(picture.isLoaded());
        EXPECT_TRUE(picture.getPixels().empty());
        // Without pixels it is a render target, and one of no size cannot be made.
        EXPECT_NE(messageOf([&] { picture.build(); }).find("must have positive width."), std::string::npos);

        // The anisotropy setting is held to what the device offers.
        video.getTextureManager().setMaxAnisotropy(1000.0f);
        Texture pixels(video, "Pixels", Vector(1, 1), TextureFormat::R8G8B8A8Unorm, std::vector<std::uint8_t>(4, 9));
        pixels.build();
        EXPECT_TRUE(pixels.isEvictionCandidate());
        pixels.setEvictable(false);
        EXPECT_FALSE(pixels.isEvictionCandidate());

        display.release();
        depth.release();
        pixels.release();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

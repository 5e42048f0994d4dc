#include "Ferun/Video/BlurFilter.h"

#include "Ferun/Video/DepthFogFilter.h"
#include "Ferun/Video/DepthOfFieldFilter.h"
#include "Ferun/Video/DoubleBlendFilter.h"
#include "Ferun/Video/FXAAFilter.h"
#include "Ferun/Video/GlowFilter.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/ScaleFilter.h"
#include "Ferun/Video/Texture.h"

#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

using ferun::core::Vector;
using ferun::test::VideoHarness;
using ferun::video::Texture;
using ferun::video::TextureFormat;

namespace {

const std::filesystem::path filterGameData = std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video";

// The game's filter shaders and screen quad on the virtual display; small textures the test
// fills, render targets the filters draw into, and frames recorded offscreen.
class FilterPictures {
public:
    FilterPictures()
    {
        video.getShaderManager().addDirectory(filterGameData / "Shaders");
        video.getMeshManager().addDirectory(filterGameData / "Meshes");
        video.getShaderManager().loadUnloaded(1);
        video.getMeshManager().loadUnloaded(1);
        video.getShaderManager().buildAll(1);
    }

    // An RGBA picture of the colours, rows top first. Pixels at the edges repeat outwards, as
    // the game's display targets do.
    Texture& picture(int width, int height, const std::function<Vector(int, int)>& colour)
    {
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Vector value = colour(x, y);
                for (const float channel : {value.x, value.y, value.z, value.w}) {
                    bytes.push_back(static_cast<std::uint8_t>(std::lround(channel * 255)));
                }
            }
        }
        return add(std::make_unique<Texture>(video, std::string(), Vector(width, height), TextureFormat::R8G8B8A8Unorm,
                                             bytes));
    }

    // A depth picture (1 near, 0 far) held as 32-bit floats, read without filtering.
    Texture& depths(int width, int height, const std::function<float(int, int)>& depth)
    {
        std::vector<std::uint8_t> bytes;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float value = depth(x, y);
                const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
                bytes.insert(bytes.end(), raw, raw + sizeof(value));
            }
        }
        Texture& texture =
            add(std::make_unique<Texture>(video, std::string(), Vector(width, height), TextureFormat::R32Sfloat, bytes));
        texture.setFiltering(Texture::nearest);
        return texture;
    }

    Texture& target(int width, int height)
    {
        return add(std::make_unique<Texture>(video, std::string(), Vector(width, height), TextureFormat::R8G8B8A8Unorm));
    }

    // One offscreen frame: the recording, submitted and waited for.
    void frame(const std::function<void(ferun::video::CommandBuffer&)>& recording)
    {
        ferun::video::PrimaryCommandBuffer commands(video);
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        recording(commands);
        EXPECT_EQ(commands.getRenderPass(), nullptr);
        commands.end();
        commands.submit();
        video.getRenderer().advanceToNextFrame();
    }

    void run(ferun::video::Filter& filter)
    {
        frame([&](ferun::video::CommandBuffer& commands) {
            filter.markUsed(commands);
            filter.render(commands);
        });
    }

    static std::vector<std::uint8_t> read(Texture& texture)
    {
        texture.setPixelsFromImage();
        return texture.getPixels();
    }

    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();

private:
    Texture& add(std::unique_ptr<Texture> texture)
    {
        texture->setWrapping(ferun::video::TextureWrapping::ClampToEdge);
        return *video.getTextureManager().add(std::move(texture));
    }
};

int redAt(const std::vector<std::uint8_t>& pixels, int width, int x, int y)
{
    return pixels[4 * (static_cast<std::size_t>(y) * width + x)];
}

// Render passes, framebuffers and pipelines the filters made, and how many of them are built.
struct FilterObjects {
    explicit FilterObjects(ferun::video::Video& video)
        : passes(video.getRenderPassManager().getAll().size()), framebuffers(video.getFramebufferManager().getAll().size()),
          pipelines(video.getPipelineManager().getAll().size())
    {
    }

    template<class List>
    static std::pair<std::size_t, std::size_t> count(const List& list, std::size_t first)
    {
        std::size_t built = 0;
        for (std::size_t index = first; index < list.size(); ++index) {
            built += list[index]->isBuilt() ? 1 : 0;
        }
        return {list.size() - first, built};
    }

    std::size_t passes;
    std::size_t framebuffers;
    std::size_t pipelines;
};

} // namespace

TEST(Filters, BlurSpreadsOneBrightPixelSymmetrically)
{
    struct Case {
        const char* name;
        int side;
        // The bright pixel's column and row.
        int spot;
        float scale;
        bool sevenTaps;
    };
    const Case cases[] = {
        {"five taps", 9, 4, 1, false},
        {"seven taps, as the glow sets them", 9, 4, 1, true},
        // Half the input holds the picture: both passes stay in the 8 by 8 box and step by the
        // input's texels, so the spread is the same.
        {"five taps over half the input", 16, 3, 0.5f, false},
    };
    FilterPictures pictures;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Texture& input = pictures.picture(test.side, test.side, [&](int x, int y) {
            return x == test.spot && y == test.spot ? Vector(1, 1, 1, 1) : Vector(0, 0, 0, 1);
        });
        Texture& output = pictures.target(test.side, test.side);
        ferun::video::BlurFilter blur(pictures.video, &input, &output, &pictures.target(test.side, test.side));
        blur.setScale(test.scale);
        if (test.sevenTaps) {
            blur.setHorizontalFragmentShader(&pictures.video.getShaderManager().get("Fragment/HorizontalBlur7", false));
            blur.setVerticalFragmentShader(&pictures.video.getShaderManager().get("Fragment/VerticalBlur7", false));
        }
        pictures.run(blur);
        const std::vector<std::uint8_t> pixels = FilterPictures::read(output);

        // Binomial weights from the centre outwards; the spread is their outer product.
        const std::vector<double> weights = test.sevenTaps ? std::vector<double>{20 / 64.0, 15 / 64.0, 6 / 64.0, 1 / 64.0}
                                                           : std::vector<double>{6 / 16.0, 4 / 16.0, 1 / 16.0};
        const int box = static_cast<int>(test.side * test.scale);
        // Inside a smaller box the last two rows read the scratch texture below it, which the
        // first pass did not draw.
        const int rows = test.scale < 1 ? box - 2 : box;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < box; ++x) {
                const auto dx = static_cast<std::size_t>(std::abs(x - test.spot));
                const auto dy = static_cast<std::size_t>(std::abs(y - test.spot));
                const double weight = dx < weights.size() && dy < weights.size() ? weights[dx] * weights[dy] : 0;
                EXPECT_NEAR(redAt(pixels, test.side, x, y), 255 * weight, 2) << x << ", " << y;
            }
        }
    }
    pictures.video.getRenderer().waitForDeviceToIdle();
}

TEST(Filters, FXAASoftensAHardEdgeAndLeavesFlatAreas)
{
    FilterPictures pictures;
    // Black left of a vertical edge, white right of it.
    Texture& input = pictures.picture(8, 4, [](int x, int) { return x < 4 ? Vector(0, 0, 0, 1) : Vector(1, 1, 1, 1); });
    Texture& output = pictures.target(8, 4);
    ferun::video::FXAAFilter fxaa(pictures.video, &input, &output, &pictures.target(8, 4));
    pictures.run(fxaa);
    const std::vector<std::uint8_t> pixels = FilterPictures::read(output);
    // The two pixels beside the edge take a quarter of each other: the neighbours' average lies
    // a quarter of the contrast from each. Flat areas stay as they were.
    const int expected[8] = {0, 0, 0, 64, 191, 255, 255, 255};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            EXPECT_NEAR(redAt(pixels, 8, x, y), expected[x], 2) << x << ", " << y;
        }
    }
    pictures.video.getRenderer().waitForDeviceToIdle();
}

TEST(Filters, FogDepthOfFieldGlowAndFXAAChainIntoTheirGoldenImage)
{
    std::vector<std::uint8_t> pixels;
    {
        FilterPictures pictures;
        ferun::video::Video& video = pictures.video;
        // Red left, blue right, a white spot; near at the top, far at the bottom.
        Texture& pattern = pictures.picture(16, 16, [](int x, int y) {
            if (x >= 6 && x < 9 && y >= 6 && y < 9) {
                return Vector(1, 1, 1, 1);
            }
            return x < 8 ? Vector(0.8f, 0.1f, 0.1f, 1) : Vector(0.1f, 0.2f, 0.8f, 1);
        });
        Texture& depth = pictures.depths(16, 16, [](int, int y) { return 1 - static_cast<float>(y) / 15; });
        Texture& image = pictures.target(16, 16);
        Texture& glowing = pictures.target(16, 16);
        Texture& smoothed = pictures.target(16, 16);

        const FilterObjects before(video);
        ferun::video::ScaleFilter copy(video, &pattern, &image);
        ferun::video::DepthFogFilter fog(video, &depth, &image);
        fog.color = ferun::core::Color(0.75f, 0.75f, 0.75f, 1);
        ferun::video::DepthOfFieldFilter focus(video, &image, &pictures.target(8, 8), &pictures.target(8, 8), &depth);
        focus.strength = 1;
        focus.focusDepth = 1;
        // The glow's source is the untouched pattern: its spot and colours shine through.
        ferun::video::GlowFilter glow(video, &image, &glowing, &pattern, &pictures.target(8, 8),
                                      &pictures.target(8, 8));
        ferun::video::FXAAFilter fxaa(video, &glowing, &smoothed, &pictures.target(16, 16));
        EXPECT_EQ(glow.getBlurFilter().getHorizontalFragmentShader()->getName(), "Fragment/HorizontalBlur7");
        EXPECT_EQ(glow.getBlurFilter().getVerticalFragmentShader()->getName(), "Fragment/VerticalBlur7");

        // Making the filters made their objects but built none of them; one frame builds all.
        using Counts = std::pair<std::size_t, std::size_t>;
        // Passes: scale 1, fog 1, depth of field 4 (scale, two blur, own), glow 4, FXAA 2.
        EXPECT_EQ(FilterObjects::count(video.getRenderPassManager().getAll(), before.passes), Counts(12, 0));
        EXPECT_EQ(FilterObjects::count(video.getFramebufferManager().getAll(), before.framebuffers), Counts(12, 0));
        EXPECT_EQ(FilterObjects::count(video.getPipelineManager().getAll(), before.pipelines), Counts(12, 0));
        pictures.frame([&](ferun::video::CommandBuffer& commands) {
            for (ferun::video::Filter* filter : std::initializer_list<ferun::video::Filter*>{&copy, &fog, &focus, &glow, &fxaa}) {
                filter->markUsed(commands);
                filter->render(commands);
            }
        });
        EXPECT_EQ(FilterObjects::count(video.getRenderPassManager().getAll(), before.passes), Counts(12, 12));
        EXPECT_EQ(FilterObjects::count(video.getFramebufferManager().getAll(), before.framebuffers), Counts(12, 12));
        EXPECT_EQ(FilterObjects::count(video.getPipelineManager().getAll(), before.pipelines), Counts(12, 12));
        pixels = FilterPictures::read(smoothed);
        video.getRenderer().waitForDeviceToIdle();
        pictures.harness.destroyVideo();
        EXPECT_EQ(pictures.harness.getValidationReports(), std::vector<std::string>());
    }

    const std::filesystem::path golden = std::filesystem::path(FERUN_VIDEO_TEST_DATA) / "Filters.png";
    const char* write = std::getenv("FERUN_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        ASSERT_TRUE(ferun::video::PNG::write(golden, pixels, Vector(16, 16), 32));
        return;
    }
    std::vector<std::uint8_t> expected;
    Vector size;
    std::uint32_t bits = 0;
    ASSERT_TRUE(ferun::video::PNG::read(golden, expected, size, bits)) << golden;
    ASSERT_EQ(expected.size(), pixels.size());
    // Software rasterisers may round a channel differently.
    int differing = 0;
    for (std::size_t index = 0; index < pixels.size(); ++index) {
        differing += std::abs(int(pixels[index]) - int(expected[index])) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

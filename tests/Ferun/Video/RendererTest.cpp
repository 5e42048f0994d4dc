#include "Ferun/Core/Logger.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/RendererListener.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/UniformBufferPool.h"

#include "Ferun/Core/EnvironmentManager.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

// Last: the X headers define short macros that others would trip over.
#include <GLFW/glfw3.h>
#include <X11/Xutil.h>

// The window system's own X connection and window (its native header wants more X extension
// headers than this needs).
extern "C" {
::Display* glfwGetX11Display(void);
Window glfwGetX11Window(GLFWwindow* window);
}

using ferun::test::VideoHarness;
using ferun::video::Renderer;

namespace {

bool hasLine(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

using Pixel = std::array<int, 3>;

// What the last presentation left in the window at (x, y), as red, green, blue.
Pixel getWindowPixel(GLFWwindow* window, int x, int y)
{
    ::Display* connection = glfwGetX11Display();
    XSync(connection, False);
    XImage* image = XGetImage(connection, glfwGetX11Window(window), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {-1, -1, -1};
    }
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {static_cast<int>((value >> 16) & 0xff), static_cast<int>((value >> 8) & 0xff),
            static_cast<int>(value & 0xff)};
}

bool isNear(const Pixel& a, const Pixel& b)
{
    for (std::size_t channel = 0; channel < 3; ++channel) {
        if (std::abs(a[channel] - b[channel]) > 2) {
            return false;
        }
    }
    return true;
}

class FrameCounter : public ferun::video::RendererListener {
public:
    void onMessage(const ferun::video::RendererFrameSubmitted& message) override
    {
        ++frames;
        numbers.push_back(message.renderer.getFrameNumber());
    }
    int frames = 0;
    std::vector<std::uint64_t> numbers;
};

// A deferred release that tells when it dies.
class Tombstone : public ferun::core::Deletable {
public:
    explicit Tombstone(std::shared_ptr<bool> dead) : dead(std::move(dead)) {}
    ~Tombstone() override { *dead = true; }
    bool isDeletable() const override { return true; }
    bool isAsynchronouslyDeletable() const override { return false; }
    std::shared_ptr<bool> dead;
};

// The game's offscreen picture: its pass "Default" into the framebuffer "Display".
struct Picture {
    explicit Picture(ferun::video::Video& video)
        : pass(video.getRenderPassManager().get("Default", false)),
          framebuffer(video.getFramebufferManager().get("Display", false)), video(video)
    {
        pass.load();
        pass.build();
        framebuffer.load();
        framebuffer.build();
    }

    // One frame: the picture cleared to the colour, then the renderer's composite and present.
    void draw(const std::array<float, 4>& color)
    {
        ferun::video::PrimaryCommandBuffer& commandBuffer = *video.getRenderer().getCurrentCommandBuffer();
        if (!framebuffer.isBuilt()) {
            framebuffer.build();
        }
        pass.begin({color, commandBuffer, 0, framebuffer});
        pass.end(commandBuffer);
        video.getRenderer().submitFrame();
    }

    ferun::video::RenderPass& pass;
    ferun::video::Framebuffer& framebuffer;
    ferun::video::Video& video;
};

} // namespace

TEST(Renderer, BringUpOnTheSoftwareDriverWithValidation)
{
    VideoHarness harness;
    const Renderer& renderer = harness.getRenderer();
    EXPECT_NE(renderer.getDevice(), nullptr);
    EXPECT_NE(renderer.getDebugMessenger(), nullptr);
    EXPECT_TRUE(renderer.hasAllocator());
    ASSERT_EQ(renderer.getDevices().size(), 1u);
    EXPECT_EQ(renderer.getDevices()[0].uuid.size(), 32u);
    const std::vector<std::string> lines = harness.getLog().getLines();
    EXPECT_TRUE(hasLine(lines, "Available Vulkan layers: "));
    EXPECT_TRUE(hasLine(lines, "Enabled Vulkan validation layers: VK_LAYER_KHRONOS_validation"));
    EXPECT_TRUE(hasLine(lines, "Vulkan device created."));
    EXPECT_TRUE(hasLine(lines, "Detected "));
    EXPECT_GT(harness.getVideo().getMemoryBudget().getLimit(), 0u);
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Renderer, ResultNames)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "VK_SUCCESS"},
        {1000001003, "VK_SUBOPTIMAL_KHR"},
        {-1000001004, "VK_ERROR_OUT_OF_DATE_KHR"},
        {-13, "VK_ERROR_UNKNOWN"},
        {-1000069000, "VK_ERROR_OUT_OF_POOL_MEMORY"},
        {-1000255000, "VK_ERROR_FULL_SCREEN_EXCLUSIVE_MODE_LOST_EXT"},
        {-14, "<Unknown Error>"},
        {7, "<Unknown>"},
    };
    for (const auto& [result, name] : cases) {
        EXPECT_STREQ(Renderer::getResultName(result), name) << result;
    }
}

TEST(Renderer, DeviceChoice)
{
    constexpr std::int32_t integrated = VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU;
    constexpr std::int32_t discrete = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
    constexpr std::int32_t cpu = VK_PHYSICAL_DEVICE_TYPE_CPU;
    constexpr std::uint64_t gigabyte = 1000000000;
    EXPECT_DOUBLE_EQ(Renderer::getDeviceScore(integrated, 8 * gigabyte), 1.008);
    EXPECT_DOUBLE_EQ(Renderer::getDeviceScore(discrete, 2 * gigabyte), 2.002);
    EXPECT_DOUBLE_EQ(Renderer::getDeviceScore(cpu, 2147483648), 0.002147);
    // A million megabytes or more counts nothing: memory only orders devices of one type.
    EXPECT_DOUBLE_EQ(Renderer::getDeviceScore(integrated, 1000000 * gigabyte / 1000), 1.0);

    const std::string uuidA(32, 'a');
    const std::string uuidB(32, 'b');
    struct Case {
        const char* name;
        std::vector<Renderer::Candidate> candidates;
        std::string preferred;
        std::size_t chosen;
        bool fromUuid;
    };
    const Case cases[] = {
        {"discrete over integrated", {{1.008, 1, uuidA}, {2.002, 2, uuidB}}, "", 1, false},
        {"more memory of one type", {{2.008, 5, uuidA}, {2.002, 9, uuidB}}, "", 0, false},
        {"equal scores, greater handle", {{2.002, 9, uuidA}, {2.002, 5, uuidB}}, "", 0, false},
        {"preferred over score", {{1.008, 1, uuidA}, {2.002, 2, uuidB}}, uuidA, 0, true},
        {"preferred matches none", {{1.008, 1, uuidA}, {2.002, 2, uuidB}}, std::string(32, 'c'), 1, false},
        {"last of a repeated uuid", {{2.002, 7, uuidA}, {1.0, 1, uuidA}, {2.5, 3, uuidB}}, uuidA, 1, true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        bool fromUuid = !testCase.fromUuid;
        EXPECT_EQ(Renderer::chooseDevice(testCase.candidates, testCase.preferred, fromUuid), testCase.chosen);
        EXPECT_EQ(fromUuid, testCase.fromUuid);
    }
    const std::uint8_t bytes[16] = {0x00, 0x01, 0xab, 0xff, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x7f};
    EXPECT_EQ(Renderer::getUuidText(bytes), "0001abff10000000000000000000007f");
}

TEST(Renderer, LayersMessengerAndPreferredDevice)
{
    std::string uuid;
    {
        // Without validation nothing of the debug machinery is used.
        VideoHarness::Options options;
        options.validation = false;
        VideoHarness harness(std::move(options));
        EXPECT_EQ(harness.getRenderer().getDebugMessenger(), nullptr);
        EXPECT_FALSE(harness.getLog().contains("Enabled Vulkan validation layers"));
        uuid = harness.getRenderer().getDevices().at(0).uuid;
    }
    {
        // The loader's own debug output is on (even empty): layers yes, messenger no. The
        // preferred device is found by its UUID.
        VideoHarness harness(VideoHarness::withoutWindow());
        harness.getCore().getEnvironmentManager().set("VK_LOADER_DEBUG", "");
        harness.getRenderer().setPreferredDeviceUuid(uuid);
        harness.getDisplay().setMonitor("");
        harness.getDisplay().setDisplayMode(ferun::video::Display::windowed, {320, 240});
        ::unsetenv("VK_LOADER_DEBUG");
        EXPECT_EQ(harness.getRenderer().getDebugMessenger(), nullptr);
        EXPECT_TRUE(harness.getLog().contains("Enabled Vulkan validation layers: VK_LAYER_KHRONOS_validation"));
        EXPECT_TRUE(harness.getLog().contains("Preferred Vulkan device set from UUID in configuration."));
    }
    {
        VideoHarness harness(VideoHarness::withoutWindow());
        harness.getRenderer().setValidationLayers({"VK_LAYER_KHRONOS_validation", "VK_LAYER_NOT_THERE"});
        harness.getDisplay().setMonitor("");
        const std::string message = ferun::test::messageOf(
            [&] { harness.getDisplay().setDisplayMode(ferun::video::Display::windowed, {320, 240}); });
        EXPECT_TRUE(ferun::test::endsWith(message,
                                          ": Validation layer \"VK_LAYER_NOT_THERE\" requested, but not available."))
            << message;
        EXPECT_EQ(harness.getRenderer().getInstance(), nullptr);
    }
}

TEST(Renderer, SwapChainChoices)
{
    // Image count: a floor of 3, the surface's maximum when it has one.
    const std::array<std::uint32_t, 3> counts[] = {{2, 0, 3}, {4, 0, 4}, {2, 2, 2}, {1, 8, 3}, {5, 4, 4}};
    for (const auto& [minimum, maximum, expected] : counts) {
        EXPECT_EQ(Renderer::getSwapChainImageCount(minimum, maximum), expected) << minimum << " " << maximum;
    }

    constexpr std::int32_t immediate = VK_PRESENT_MODE_IMMEDIATE_KHR;
    constexpr std::int32_t mailbox = VK_PRESENT_MODE_MAILBOX_KHR;
    constexpr std::int32_t fifo = VK_PRESENT_MODE_FIFO_KHR;
    constexpr std::int32_t relaxed = VK_PRESENT_MODE_FIFO_RELAXED_KHR;
    struct ModeCase {
        std::int32_t verticalSynchronization;
        std::vector<std::int32_t> offered;
        std::int32_t expected;
    };
    const ModeCase modes[] = {
        {1, {immediate, mailbox, fifo, relaxed}, fifo},
        {-1, {immediate, fifo, relaxed}, relaxed},
        {-1, {immediate, mailbox, fifo}, fifo},
        {0, {fifo, mailbox}, mailbox},
        {0, {fifo, mailbox, immediate}, immediate},
        {0, {fifo}, fifo},
        {7, {}, fifo},
    };
    for (const ModeCase& mode : modes) {
        EXPECT_EQ(Renderer::getPresentMode(mode.verticalSynchronization, mode.offered), mode.expected)
            << mode.verticalSynchronization;
    }

    // The wanted format only in the sRGB colour space; otherwise the first one listed.
    constexpr std::int32_t bgra = VK_FORMAT_B8G8R8A8_UNORM;
    constexpr std::int32_t rgba = VK_FORMAT_R8G8B8A8_UNORM;
    constexpr std::int32_t srgb = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
    constexpr std::int32_t extended = VK_COLOR_SPACE_EXTENDED_SRGB_LINEAR_EXT;
    Renderer::SurfaceFormat chosen = Renderer::getSwapChainSurfaceFormat({{rgba, srgb}, {bgra, srgb}});
    EXPECT_EQ(chosen.format, bgra);
    chosen = Renderer::getSwapChainSurfaceFormat({{rgba, extended}, {bgra, extended}});
    EXPECT_EQ(chosen.format, rgba);
    EXPECT_EQ(chosen.colorSpace, extended);
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([] { Renderer::getSwapChainSurfaceFormat({}); }),
                                      "Assertion \"!availableFormats.empty()\" failed."));

    // The surface decides, or the window does within the surface's limits.
    using Extent = std::array<std::uint32_t, 2>;
    EXPECT_EQ(Renderer::getSwapChainExtent({640, 480}, {1920, 1080}, {1, 1}, {4096, 4096}), (Extent{640, 480}));
    EXPECT_EQ(Renderer::getSwapChainExtent({0xFFFFFFFF, 0xFFFFFFFF}, {1920, 1080}, {1, 1}, {1600, 900}),
              (Extent{1600, 900}));
    EXPECT_EQ(Renderer::getSwapChainExtent({0xFFFFFFFF, 0xFFFFFFFF}, {0, 300.7f}, {64, 64}, {1600, 900}),
              (Extent{64, 300}));
}

TEST(Renderer, Projections)
{
    const ferun::core::Matrix orthographic = Renderer::getOrthographicProjection(0, 800, 600, 0, -1, 1);
    const ferun::core::Vector origin = orthographic * ferun::core::Vector(0, 0, 0, 1);
    const ferun::core::Vector corner = orthographic * ferun::core::Vector(800, 600, 1, 1);
    EXPECT_FLOAT_EQ(origin.x, -1);
    EXPECT_FLOAT_EQ(origin.y, -1);
    EXPECT_FLOAT_EQ(origin.z, 0.5f);
    EXPECT_FLOAT_EQ(corner.x, 1);
    EXPECT_FLOAT_EQ(corner.y, 1);
    EXPECT_FLOAT_EQ(corner.z, 1);

    // The near plane at depth 1, the far plane at 0.
    const ferun::core::Matrix perspective = Renderer::getPerspectiveProjection(-1, 1, -1, 1, 1, 100);
    for (const auto& [distance, depth] : {std::pair<float, float>{1, 1}, {100, 0}}) {
        const ferun::core::Vector point = perspective * ferun::core::Vector(0, 0, -distance, 1);
        EXPECT_NEAR(point.z / point.w, depth, 1e-6f) << distance;
    }

    // A camera looking down -z from (0, 0, 5) leaves the axes and moves the world by -5.
    const ferun::core::Matrix view =
        Renderer::getViewMatrix(ferun::core::Vector(0, 0, 5, 1), ferun::core::Vector(0, 0, 0, 1),
                                ferun::core::Vector(0, 1, 0, 0));
    const ferun::core::Vector seen = view * ferun::core::Vector(1, 2, 0, 1);
    EXPECT_NEAR(seen.x, 1, 1e-6f);
    EXPECT_NEAR(seen.y, 2, 1e-6f);
    EXPECT_NEAR(seen.z, -5, 1e-6f);
}

TEST(Renderer, FramesPresentThePictureThroughTheComposite)
{
    VideoHarness harness(VideoHarness::withFrames(FERUN_DATA_DIRECTORY));
    ferun::video::Video& video = harness.getVideo();
    Renderer& renderer = harness.getRenderer();
    ferun::video::Display& display = harness.getDisplay();
    {
        ASSERT_TRUE(renderer.hasSwapChain());
        EXPECT_EQ(renderer.getSwapChainWidth(), 320u);
        EXPECT_EQ(renderer.getSwapChainHeight(), 240u);
        EXPECT_GE(renderer.getImageCount(), 3u);
        ASSERT_EQ(renderer.getSwapChainFramebuffers().size(), renderer.getImageCount());
        for (std::size_t index = 0; index < renderer.getImageCount(); ++index) {
            EXPECT_EQ(renderer.getSwapChainFramebuffers()[index]->getName(), "SwapChain" + std::to_string(index));
            EXPECT_EQ(renderer.getSwapChainTextures()[index]->getName(), "SwapChain" + std::to_string(index));
        }
        EXPECT_EQ(renderer.getDisplayTexture()->getImageWidth(), 320u);
        FrameCounter counter;
        renderer.getListeners().add(counter);
        Picture picture(video);

        // Hundreds of frames; the picture settings are read anew every frame. Neutral settings
        // show the picture as it is, the others bend it as the composite's shader does.
        struct Case {
            float brightness, contrast, gamma;
            Pixel expected;
        };
        const Case cases[] = {
            {0.5f, 0.5f, 0.5f, {51, 102, 153}},
            {0.75f, 0.5f, 0.5f, {115, 166, 217}},
            {0.5f, 1.0f, 0.5f, {0, 77, 178}},
            {0.5f, 0.5f, 1.0f, {114, 161, 198}},
        };
        const std::array<float, 4> color{0.2f, 0.4f, 0.6f, 1};
        for (const Case& testCase : cases) {
            display.setBrightness(testCase.brightness);
            display.setContrast(testCase.contrast);
            display.setGamma(testCase.gamma);
            for (int frame = 0; frame < 75; ++frame) {
                picture.draw(color);
            }
            renderer.waitForDeviceToIdle();
            for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {160, 120}, {319, 239}}) {
                const Pixel shown = getWindowPixel(display.getWindow(), x, y);
                EXPECT_TRUE(isNear(shown, testCase.expected))
                    << testCase.brightness << " " << testCase.contrast << " " << testCase.gamma << " at " << x << ","
                    << y << ": " << shown[0] << " " << shown[1] << " " << shown[2];
            }
        }
        EXPECT_EQ(counter.frames, 300);
        EXPECT_EQ(renderer.getFrameNumber(), 301u);
        EXPECT_EQ(counter.numbers.front(), 2u);
        EXPECT_EQ(renderer.getCurrentFrame(), 0u);
        // One composite a frame: one uniform buffer in each slot, however many frames.
        ferun::video::UniformBufferPool& pool = video.getUniformBufferManager().getPool<Renderer::Uniforms>();
        EXPECT_EQ(pool.getBufferCount(0), 1u);
        EXPECT_EQ(pool.getBufferCount(1), 1u);

        // A release handed over while a frame is recorded dies at the second advance, once the
        // fence of the frame that could still use it has been waited for.
        auto dead = std::make_shared<bool>(false);
        video.getDeletionQueue().add(std::make_unique<Tombstone>(dead));
        picture.draw(color);
        EXPECT_FALSE(*dead);
        picture.draw(color);
        EXPECT_TRUE(*dead);

        // A resize: the next frame makes the swap chain anew at the new size, the same
        // textures and framebuffers with new images; the picture still fills the window.
        const ferun::video::Texture* firstTexture = renderer.getSwapChainTextures()[0].get();
        const ferun::video::Framebuffer* firstFramebuffer = renderer.getSwapChainFramebuffers()[0];
        glfwSetWindowSize(display.getWindow(), 400, 300);
        for (int attempt = 0; attempt < 200 && !renderer.isSwapChainOutdated(); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            display.pollEvents();
        }
        ASSERT_TRUE(renderer.isSwapChainOutdated());
        display.setBrightness(0.5f);
        display.setContrast(0.5f);
        display.setGamma(0.5f);
        for (int frame = 0; frame < 4; ++frame) {
            picture.draw(color);
        }
        renderer.waitForDeviceToIdle();
        EXPECT_TRUE(harness.getLog().contains("Recreating swap chain ..."));
        EXPECT_EQ(renderer.getSwapChainWidth(), 400u);
        EXPECT_EQ(renderer.getSwapChainHeight(), 300u);
        EXPECT_EQ(renderer.getSwapChainTextures()[0].get(), firstTexture);
        EXPECT_EQ(renderer.getSwapChainFramebuffers()[0], firstFramebuffer);
        EXPECT_EQ(firstFramebuffer->getWidth(), 400u);
        EXPECT_EQ(renderer.getSwapChainFramebuffers().size(), renderer.getImageCount());
        const Pixel corner = getWindowPixel(display.getWindow(), 399, 299);
        EXPECT_TRUE(isNear(corner, {51, 102, 153})) << corner[0] << " " << corner[1] << " " << corner[2];

        // A resize the display has not heard of yet: the acquisition itself reports the swap
        // chain out of date. That frame draws no composite and presents nothing, but its work
        // is submitted without waiting for the image that never came, its fence is signalled
        // (the slot's next frame waits for it) and the frame still advances and is announced.
        glfwSetWindowSize(display.getWindow(), 200, 150);
        XSync(glfwGetX11Display(), False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::uint64_t frameNumber = renderer.getFrameNumber();
        const int announced = counter.frames;
        picture.draw(color);
        EXPECT_FALSE(renderer.isImageAcquired());
        EXPECT_TRUE(renderer.isSwapChainOutdated());
        EXPECT_EQ(renderer.getFrameNumber(), frameNumber + 1);
        EXPECT_EQ(counter.frames, announced + 1);
        for (int frame = 0; frame < 4; ++frame) {
            picture.draw(color);
            EXPECT_TRUE(renderer.isImageAcquired());
        }
        EXPECT_EQ(renderer.getSwapChainWidth(), 200u);
        EXPECT_EQ(renderer.getSwapChainHeight(), 150u);
        renderer.getListeners().remove(counter);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

// With neutral settings the composite would draw the picture as it is: the frame copies the
// picture onto the image instead, texel for texel, and its passes say so; any other setting draws
// the composite's pass. The pass timing names every pass of the finished frame with its GPU time.
TEST(Renderer, NeutralSettingsCopyThePictureAndTheFramesPassesAreTimed)
{
    VideoHarness harness(VideoHarness::withFrames(FERUN_DATA_DIRECTORY));
    ferun::video::Video& video = harness.getVideo();
    Renderer& renderer = harness.getRenderer();
    ferun::video::Display& display = harness.getDisplay();
    {
        Picture picture(video);
        const auto names = [&renderer] {
            std::vector<std::string> list;
            for (const Renderer::PassTiming& pass : renderer.getPassTimings()) {
                list.push_back(pass.name);
                EXPECT_GE(pass.seconds, 0) << pass.name;
            }
            return list;
        };
        // Frames before the timing is on report no pass.
        for (int frame = 0; frame < 3; ++frame) {
            picture.draw({0, 0, 0, 1});
        }
        EXPECT_TRUE(renderer.getPassTimings().empty());
        renderer.setPassTiming(true);
        ASSERT_TRUE(renderer.isCompositeNeutral());
        ASSERT_TRUE(renderer.isDisplayCopied());
        // The extremes and the levels next to them come through unchanged.
        struct Case {
            std::array<int, 3> levels;
        };
        const Case cases[] = {{{0, 1, 2}}, {{127, 128, 129}}, {{253, 254, 255}}, {{51, 102, 153}}};
        for (const Case& testCase : cases) {
            const std::array<float, 4> color{testCase.levels[0] / 255.0f, testCase.levels[1] / 255.0f,
                                             testCase.levels[2] / 255.0f, 1};
            for (int frame = 0; frame < 3; ++frame) {
                picture.draw(color);
            }
            renderer.waitForDeviceToIdle();
            for (const auto& [x, y] : {std::pair<int, int>{0, 0}, {160, 120}, {319, 239}}) {
                const Pixel shown = getWindowPixel(display.getWindow(), x, y);
                EXPECT_EQ(shown, (Pixel{testCase.levels[0], testCase.levels[1], testCase.levels[2]}))
                    << testCase.levels[0] << " at " << x << "," << y;
            }
            EXPECT_EQ(names(), (std::vector<std::string>{"Default", "DisplayCopy"}));
        }
        // Any setting off its middle takes the composite's pass again.
        display.setGamma(0.75f);
        EXPECT_FALSE(renderer.isCompositeNeutral());
        EXPECT_FALSE(renderer.isDisplayCopied());
        for (int frame = 0; frame < 3; ++frame) {
            picture.draw({0.2f, 0.4f, 0.6f, 1});
        }
        renderer.waitForDeviceToIdle();
        EXPECT_EQ(names(), (std::vector<std::string>{"Default", "SwapChain"}));
        EXPECT_FALSE(isNear(getWindowPixel(display.getWindow(), 160, 120), {51, 102, 153}));
        // Off again: the finished frames report nothing.
        renderer.setPassTiming(false);
        for (int frame = 0; frame < 3; ++frame) {
            picture.draw({0.2f, 0.4f, 0.6f, 1});
        }
        EXPECT_TRUE(renderer.getPassTimings().empty());
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

#include "Ferun/Core/Logger.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/Renderer.h"

#include "Ferun/Core/EnvironmentManager.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <vulkan/vulkan_core.h>

#include <algorithm>

using ferun::test::VideoHarness;
using ferun::video::Renderer;

namespace {

bool hasLine(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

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

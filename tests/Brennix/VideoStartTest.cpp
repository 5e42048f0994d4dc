#include "Brennix/Application.h"
#include "Brennix/Data.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Core.h"
#include "Ferun/Core/ExceptionHandler.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Display.h"
#include "Ferun/Video/Font.h"
#include "Ferun/Video/FontManager.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Shader.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/MemoryBudget.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Video.h"

#include "Support/ChildProgram.h"
#include "Support/LogCapture.h"
#include "Support/TempDirectory.h"
#include "Support/VirtualDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

std::size_t indexOf(const std::vector<std::string>& lines, const std::string& line)
{
    return static_cast<std::size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

std::vector<std::string> warningsOf(const std::vector<std::string>& lines)
{
    std::vector<std::string> warnings;
    for (const std::string& line : lines) {
        const auto at = line.find(": Warning: ");
        if (at != std::string::npos) {
            warnings.push_back(line.substr(at + 11));
        }
    }
    return warnings;
}

// A DXT1 file of 8 x 8 texels with its 4 mip levels: 4 + 1 + 1 + 1 blocks of 8 bytes.
std::string mippedDDS()
{
    std::string bytes(128 + 56, '\0');
    bytes.replace(0, 4, "DDS ");
    const auto put = [&bytes](std::size_t offset, std::uint32_t value) {
        for (int shift = 0; shift < 4; ++shift) {
            bytes[offset + static_cast<std::size_t>(shift)] = static_cast<char>((value >> (8 * shift)) & 0xff);
        }
    };
    put(4, 124);
    put(4 + 8, 8);
    put(4 + 12, 8);
    put(4 + 24, 4);
    put(4 + 76, 4);
    bytes.replace(4 + 80, 4, "DXT1");
    return bytes;
}

} // namespace

TEST(VideoStart, SettingsAreAppliedAndTheResolvedOnesWrittenBack)
{
    struct Case {
        std::map<std::string, std::string> settings;
        std::map<std::string, std::string> writtenBack;
        std::string budgetLine;
        std::vector<std::string> warnings;
        float windowWidth;
    };
    // Empty: the budget the renderer detected on the device stays.
    const std::string detected;
    const Case cases[] = {
        {{{"Video/Monitor", "9. Nowhere"},
          {"Video/FullScreenResolution", "0x0"},
          {"Video/WindowedResolution", "abc"},
          {"Video/DisplayMode", "1"},
          {"Video/VideoMemory", "8192"}},
         {{"Video/Monitor", ""},
          {"Video/FullScreenResolution", "1280x1024"},
          {"Video/WindowedResolution", "1280x1024"}},
         "Budgeting 8192 MB of video memory.",
         {"\"Video/WindowedResolution\" is no resolution (\"abc\"); using the desktop size."},
         1280},
        {{{"Video/FullScreenResolution", "640x0"}, {"Video/DisplayMode", "0"}, {"Video/VideoMemory", ""}},
         {{"Video/FullScreenResolution", "640x1024"}, {"Video/WindowedResolution", "1366x768"}},
         detected,
         {},
         1280},
        {{{"Video/DisplayMode", "2"}, {"Video/WindowedResolution", "400x300"}, {"Video/VideoMemory", "12abc"}},
         {{"Video/WindowedResolution", "400x300"}},
         detected,
         {"\"Video/VideoMemory\" is no number of megabytes (\"12abc\"); keeping the detected budget."},
         400},
        {{{"Video/DisplayMode", "1"}, {"Video/WindowedResolution", "400x300"},
          {"Video/VideoMemory", "18446744073709552"}},
         {},
         detected,
         {"\"Video/VideoMemory\" is no number of megabytes (\"18446744073709552\"); keeping the detected budget."},
         400},
    };
    ferun::test::VirtualDisplay virtualDisplay;
    for (const Case& testCase : cases) {
        SCOPED_TRACE("Video/VideoMemory " + testCase.settings.at("Video/VideoMemory"));
        ferun::test::TempDocuments documents;
        std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
        char* argv[] = {program.data(), nullptr};
        char* envp[] = {nullptr};
        testing::internal::CaptureStdout();
        {
            brennix::Application application;
            application.initializeCore(1, argv, envp);
            application.initializeDistribution();
            application.initializeConfiguration();
            ferun::core::Configuration& configuration = application.getCore()->getConfiguration();
            configuration.set("Video/ValidationLayers", "1");
            for (const auto& [key, value] : testCase.settings) {
                configuration.set(key, value);
            }
            application.initializeInput();
            application.initializeVideo();

            for (const auto& [key, value] : testCase.writtenBack) {
                EXPECT_EQ(configuration.get(key), value) << key;
            }
            const ferun::video::Display& display = application.getVideo()->getDisplay();
            EXPECT_EQ(display.getWindowSize().x, testCase.windowWidth);
            EXPECT_EQ(display.getTitle(), "Brennix");
            EXPECT_EQ(application.getVideo()->getTextureManager().getMaxAnisotropy(), 4.0f);
            EXPECT_EQ(application.getVideo()->getRenderer().getValidationLayers(),
                      std::vector<std::string>{"VK_LAYER_KHRONOS_validation"});
            // The configured resolutions are offered, once each.
            for (const char* key : {"Video/FullScreenResolution", "Video/WindowedResolution"}) {
                const auto resolution = ferun::video::Display::Resolution::parse(configuration.get(key));
                ASSERT_TRUE(resolution.has_value());
                EXPECT_EQ(display.getResolutions().count(*resolution), 1u) << key;
            }
            application.quit();
        }
        testing::internal::GetCapturedStdout();
        ferun::core::ExceptionHandler::resetTerminateFunction();
        ferun::core::logger.setLogFile({});

        const std::vector<std::string> lines =
            ferun::test::readLogLines(documents.getPath() / "Ferunsoft" / "Brennix" / "Logs" / "Brennix.log");
        // The driver's layers are switched off before the instance exists.
        const std::size_t instance = indexOf(lines, "Creating Vulkan instance ...");
        ASSERT_LT(instance, lines.size());
        for (const char* variable : {"DISABLE_LAYER_AMD_SWITCHABLE_GRAPHICS_1", "DISABLE_LAYER_NV_OPTIMUS_1",
                                     "DISABLE_TWITCH_VULKAN_OVERLAY", "DISABLE_VK_LAYER_VALVE_steam_fossilize_1"}) {
            EXPECT_LT(indexOf(lines, std::string("Set environment variable: ") + variable + "=1"), instance);
        }
        std::string budgetLine = testCase.budgetLine;
        if (budgetLine.empty()) {
            const auto found = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.rfind("Detected ", 0) == 0 && line.find(" MB of video memory.") != std::string::npos;
            });
            ASSERT_NE(found, lines.end());
            budgetLine = "Budgeting " + found->substr(9);
        }
        EXPECT_LT(indexOf(lines, budgetLine), lines.size());
        // No other warning: in particular none from the validation layer.
        EXPECT_EQ(warningsOf(lines), testCase.warnings);
    }
}

// A development tree beside the game's folder: its shader and texture sources are converted
// into the base data before the video data is registered, so the managers find what they
// became. The compressor, a Windows program, has a stand-in that marks the file after -out.
TEST(VideoStart, DevelopmentSourcesAreConvertedBeforeTheVideoDataIsRegistered)
{
    ferun::test::VirtualDisplay virtualDisplay;
    ferun::test::TempDocuments documents;
    ferun::test::TempDirectory root;
    const std::filesystem::path resources = root / "Resources";
    ferun::test::writeFile(resources / "Data/Video/Shaders/Vertex/Flat.vert",
                           "#version 450\nvoid main()\n{\n    gl_Position = vec4(0.0, 0.0, 0.0, 1.0);\n}\n");
    const std::filesystem::path compressor = resources / "Crunch/Windows/crunch.exe";
    ferun::test::writeFile(compressor, "#!/bin/sh\nwhile [ $# -gt 0 ]; do\n    if [ \"$1\" = -out ]; then : > \"$2\"; fi\n"
                                       "    shift\ndone\n");
    std::filesystem::permissions(compressor, std::filesystem::perms::owner_all);
    // One white pixel of 8-bit grey.
    const std::vector<std::uint8_t> pixel = {255};
    std::filesystem::create_directories(resources / "Data/Video/Textures/Walls");
    ASSERT_TRUE(ferun::video::PNG::write(resources / "Data/Video/Textures/Walls/Stone.png", pixel,
                                         ferun::core::Vector(1, 1), 8));
    std::filesystem::create_directories(root / "Game/Bin");

    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    const std::filesystem::path previous = std::filesystem::current_path();
    testing::internal::CaptureStdout();
    {
        brennix::Application application;
        application.initializeCore(1, argv, envp);
        application.initializeDistribution();
        application.initializeConfiguration();
        application.initializeData();
        application.getData()->setBaseDirectory(root / "Data");
        // The game runs from its own folder; the development tree lies two levels up.
        std::filesystem::current_path(root / "Game/Bin");
        application.initializeInput();
        application.initializeVideo();
        std::filesystem::current_path(previous);
        ferun::video::Video& video = *application.getVideo();
        // Animation clips are registered from the video data like meshes.
        ferun::test::writeFile(root / "Data/Video/Animations/Bend.xml",
                               "<animation version=\"1.0\" frames=\"1\" frameRate=\"30\">"
                               "<bone name=\"Root\">0 0 0 0 0 0 1 1 1 1</bone></animation>\n");
        application.getData()->addVideoDirectory(root / "Data");
        EXPECT_EQ(ferun::test::readFile(root / "Data/Video/Shaders/Vertex/Flat.spv").substr(0, 4),
                  std::string("\x03\x02\x23\x07", 4));
        EXPECT_TRUE(std::filesystem::exists(root / "Data/Video/Textures/Walls/Stone.dds"));
        EXPECT_NE(video.getShaderManager().find("Vertex/Flat"), nullptr);
        EXPECT_NE(video.getTextureManager().find("Walls/Stone"), nullptr);
        EXPECT_NE(video.getAnimationManager().find("Bend"), nullptr);
        EXPECT_TRUE(std::filesystem::exists(resources / "Data/Video/Shaders/Checksums.txt"));
        EXPECT_TRUE(std::filesystem::exists(resources / "Data/Video/Textures/Checksums.txt"));
        application.quit();
    }
    testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);
    ferun::core::ExceptionHandler::resetTerminateFunction();
    ferun::core::logger.setLogFile({});
}

// What the load screen and the GUI draw with before the loading thread has run is in the
// game's own data, and is loaded and built at the end of the video start-up.
TEST(VideoStart, TheLoadScreenResourcesOfTheDataAreBuiltAtOnce)
{
    ferun::test::VirtualDisplay virtualDisplay;
    ferun::test::TempDocuments documents;
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    testing::internal::CaptureStdout();
    {
        brennix::Application application;
        application.initializeCore(1, argv, envp);
        application.initializeDistribution();
        application.initializeConfiguration();
        application.getCore()->getConfiguration().set("Video/ValidationLayers", "1");
        application.initializeData();
        application.getData()->setBaseDirectory(ferun::test::getRuntimeDirectory() / "../../Data");
        application.initializeInput();
        application.initializeVideo();
        ferun::video::Video& video = *application.getVideo();
        const auto expectBuilt = [](auto& manager, std::initializer_list<const char*> names) {
            for (const char* name : names) {
                const auto* resource = manager.find(name);
                ASSERT_NE(resource, nullptr) << name;
                EXPECT_TRUE(resource->isBuilt()) << name;
            }
        };
        expectBuilt(video.getShaderManager(),
                    {"Vertex/GUIFontGlowing", "Fragment/GUI", "Fragment/GUIFont", "Fragment/GUIFontGlowing",
                     "Fragment/GUIGlowing", "Fragment/GUIPlanar", "Fragment/GUISurface"});
        expectBuilt(video.getTextureManager(),
                    {"GUI/Cursor", "GUI/ShadowedSurface", "GUI/Spinner", "Images/LoadScreenBackground",
                     "Images/FerunsoftSplashLogo", "Images/QuillmoorSplashLogo", "Images/DravmarkSplashLogo",
                     "Icon"});
        expectBuilt(video.getRenderPassManager(), {"Default", "Continue"});
        expectBuilt(video.getFramebufferManager(), {"Display", "DisplayContinue"});
        expectBuilt(video.getPipelineManager(), {"GUI", "GUIFont", "GUIFontGlowing", "GUISurface"});
        const ferun::video::Font* font = video.getFontManager().find("PT_Serif-Web-Italic");
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->getFace(), nullptr);
        application.quit();
    }
    testing::internal::GetCapturedStdout();
    ferun::core::ExceptionHandler::resetTerminateFunction();
    ferun::core::logger.setLogFile({});
    const std::vector<std::string> lines =
        ferun::test::readLogLines(documents.getPath() / "Ferunsoft" / "Brennix" / "Logs" / "Brennix.log");
    // The data beside the test program is missing until the test names the project's own; no
    // other warning, none from the validation layer in particular.
    std::vector<std::string> warnings = warningsOf(lines);
    std::erase_if(warnings, [](const std::string& line) { return line.rfind("Data directory ", 0) == 0; });
    EXPECT_EQ(warnings, std::vector<std::string>());
}

// Texture quality shrinks the world's compressed textures only; the interface keeps its size
// and stays out of the memory budget's reach. A change while frames run rebuilds what shrank.
TEST(VideoStart, TextureQualityShrinksOnlyTheWorldsCompressedTextures)
{
    ferun::test::VirtualDisplay virtualDisplay;
    ferun::test::TempDocuments documents;
    ferun::test::TempDirectory root;
    const std::filesystem::path textures = root / "Data/Video/Textures";
    struct Case {
        std::string name;
        std::string extension;
        std::uint32_t skipped;
        bool evictable;
    };
    const Case cases[] = {
        {"Units/Tank", ".dds", 2, true},       {"Terrain/Grass", ".dds", 2, true},
        {"Terrain/GrassMask", ".dds", 0, true}, {"Units/GUI/Badge", ".dds", 2, true},
        {"Overlay/Grid", ".dds", 0, true},     {"GUI/Frame", ".dds", 0, false},
        {"Icons/Gold", ".png", 0, false},      {"Units/Skin", ".png", 0, true},
    };
    // The frames run on the game's own shaders, passes, targets and quad.
    const std::filesystem::path gameVideo = ferun::test::getRuntimeDirectory() / "../../Data/Video";
    for (const char* folder : {"Blueprints", "Shaders", "Meshes", "RenderPasses", "Framebuffers", "Pipelines"}) {
        std::filesystem::create_directories(root / "Data/Video");
        std::filesystem::create_directory_symlink(gameVideo / folder, root / "Data/Video" / folder);
    }
    for (const char* target : {"Display.xml", "DisplayDepth.xml"}) {
        ferun::test::writeFile(textures / target, ferun::test::readFile(gameVideo / "Textures" / target));
    }
    const std::vector<std::uint8_t> pixel = {255, 255, 255, 255};
    for (const Case& testCase : cases) {
        const std::filesystem::path file = textures / (testCase.name + testCase.extension);
        if (testCase.extension == ".dds") {
            ferun::test::writeFile(file, mippedDDS());
        } else {
            std::filesystem::create_directories(file.parent_path());
            ASSERT_TRUE(ferun::video::PNG::write(file, pixel, ferun::core::Vector(1, 1), 32));
        }
    }
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    char* argv[] = {program.data(), nullptr};
    char* envp[] = {nullptr};
    testing::internal::CaptureStdout();
    {
        brennix::Application application;
        application.initializeCore(1, argv, envp);
        application.initializeDistribution();
        application.initializeConfiguration();
        application.getCore()->getConfiguration().set("Video/TextureQuality", "0");
        application.initializeData();
        application.getData()->setBaseDirectory(root / "Data");
        application.initializeInput();
        application.initializeVideo();
        ferun::video::TextureManager& manager = application.getVideo()->getTextureManager();
        for (const Case& testCase : cases) {
            SCOPED_TRACE(testCase.name);
            const ferun::video::Texture* texture = manager.find(testCase.name);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->getSkippedMipLevels(), testCase.skipped);
            EXPECT_EQ(texture->isEvictable(), testCase.evictable);
        }
        ferun::video::Texture& tank = manager.get("Units/Tank", false);
        for (const auto& [quality, skipped] : {std::pair{1u, 1u}, {2u, 0u}, {7u, 0u}, {0u, 2u}}) {
            application.getData()->setTextureQuality(quality, false);
            EXPECT_EQ(tank.getSkippedMipLevels(), skipped) << quality;
        }
        // Built at a quarter of its side, then at full size after the change.
        ferun::video::Texture& frame = manager.get("GUI/Frame", false);
        for (ferun::video::Texture* texture : {&tank, &frame}) {
            texture->load();
            texture->build();
        }
        EXPECT_EQ(tank.getImageWidth(), 2u);
        EXPECT_EQ(tank.getImageMipLevels(), 2u);
        application.getData()->setTextureQuality(2, true);
        EXPECT_FALSE(tank.isBuilt());
        EXPECT_TRUE(frame.isBuilt());
        tank.build();
        EXPECT_EQ(tank.getImageWidth(), 8u);
        EXPECT_EQ(tank.getImageMipLevels(), 4u);
        application.quit();
    }
    testing::internal::GetCapturedStdout();
    ferun::core::ExceptionHandler::resetTerminateFunction();
    ferun::core::logger.setLogFile({});
}

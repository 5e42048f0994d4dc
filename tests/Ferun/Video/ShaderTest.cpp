#include "Ferun/Video/Shader.h"
#include "Ferun/Video/ShaderManager.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

using ferun::test::messageOf;
using ferun::test::VideoHarness;
using ferun::video::Shader;

namespace {

const std::filesystem::path shaderTestData = FERUN_VIDEO_TEST_SHADERS;

} // namespace

TEST(Shader, LoadsWholeWordsOnlyAndBuildsFromKeptData)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory directory;
    struct Case {
        const char* file;
        std::string bytes;
        const char* loadFailure;
        const char* buildFailure;
    };
    const Case cases[] = {
        {"Empty.spv", "", nullptr, "Assertion \"!shaderData.empty()\" failed: "},
        {"Odd.spv", "12345", "Failed to load \"", nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file);
        ferun::test::writeFile(directory / test.file, test.bytes);
        Shader shader(video, "Test", directory / test.file);
        const std::string loadMessage = messageOf([&] { shader.load(); });
        if (test.loadFailure != nullptr) {
            EXPECT_NE(loadMessage.find(test.loadFailure), std::string::npos) << loadMessage;
            EXPECT_FALSE(shader.isLoaded());
            EXPECT_TRUE(shader.getShaderData().empty());
            continue;
        }
        EXPECT_EQ(loadMessage, "(no exception)");
        EXPECT_EQ(shader.getShaderData().size(), test.bytes.size());
        EXPECT_NE(messageOf([&] { shader.build(); }).find(test.buildFailure), std::string::npos);
        EXPECT_FALSE(shader.isBuilt());
    }

    // A real module: built twice (the first is destroyed), released, built again from the kept data.
    Shader shader(video, "Fragment/Textured", shaderTestData / "Fragment/Textured.spv");
    shader.load();
    shader.build();
    shader.build();
    EXPECT_TRUE(shader.isBuilt());
    shader.release();
    EXPECT_FALSE(shader.isBuilt());
    shader.build();
    EXPECT_NE(shader.getShaderModule(), nullptr);
    // Missing files name the path.
    EXPECT_NE(messageOf([&] { Shader(video, "Missing", directory.getPath()).load(); }).find("Failed to load \""),
              std::string::npos);
    shader.release();
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Shader, ManagerTakesModsFirstAndSpirvOnly)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::ShaderManager manager(harness.getVideo());
    ferun::test::TempDirectory mod;
    ferun::test::TempDirectory base;
    ferun::test::writeFile(mod / "Fragment/GUI.spv", "mod!");
    ferun::test::writeFile(base / "Fragment/GUI.spv", "base");
    ferun::test::writeFile(base / "Vertex/GUI.spv", "1234");
    ferun::test::writeFile(base / "Vertex/GUI.glsl", "source");
    manager.addDirectory(mod.getPath());
    manager.addDirectory(base.getPath());
    ASSERT_EQ(manager.getAll().size(), 2u);
    EXPECT_EQ(manager.get("Fragment/GUI", false).getPath(), mod / "Fragment/GUI.spv");
    EXPECT_EQ(manager.get("Vertex/GUI", false).getPath(), base / "Vertex/GUI.spv");
    EXPECT_EQ(manager.loadUnloaded(4), 2u);
    const std::vector<std::uint8_t>& data = manager.get("Fragment/GUI", false).getShaderData();
    EXPECT_EQ(std::string(data.begin(), data.end()), "mod!");
}

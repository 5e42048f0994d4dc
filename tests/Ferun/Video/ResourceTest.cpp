#include "Ferun/Video/Resource.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

using ferun::core::Vector;
using ferun::test::VideoHarness;
using ferun::video::PrimaryCommandBuffer;
using ferun::video::Texture;
using ferun::video::TextureFormat;

TEST(Resource, MarkUsedBuildsOnceThenStampsOnlyForCountingCommandBuffers)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    ferun::video::Renderer& renderer = video.getRenderer();
    {
        Texture texture(video, "Pixels", Vector(2, 2), TextureFormat::R8G8B8A8Unorm, std::vector<std::uint8_t>(16, 1));
        PrimaryCommandBuffer counting(video);
        counting.build();
        counting.begin();
        renderer.advanceToNextFrame();
        renderer.advanceToNextFrame();
        const std::uint64_t frame = renderer.getFrameNumber();
        // The first use builds, and the build stamps.
        texture.markUsed(counting);
        EXPECT_TRUE(texture.isBuilt());
        EXPECT_EQ(texture.getLastUsedFrame(), frame);

        PrimaryCommandBuffer oneTime(video);
        oneTime.setTrackingFrame(false);
        oneTime.build();
        oneTime.begin();
        renderer.advanceToNextFrame();
        texture.markUsed(oneTime);
        EXPECT_EQ(texture.getLastUsedFrame(), frame);
        texture.markUsed(counting);
        EXPECT_EQ(texture.getLastUsedFrame(), frame + 1);
        counting.end();
        counting.submit();
        oneTime.end();
        oneTime.submit();

        // Without a frame being recorded, a build runs on its own buffer and stamps nothing.
        Texture other(video, "Other", Vector(1, 1), TextureFormat::R8G8B8A8Unorm, std::vector<std::uint8_t>(4, 2));
        other.markUsed();
        EXPECT_TRUE(other.isBuilt());
        EXPECT_EQ(other.getLastUsedFrame(), 0u);

        // A resource with a file is built only once loaded; one made in code without.
        ferun::test::TempDirectory directory;
        ferun::test::writeFile(directory / "Target.xml", "<texture format=\"RGBA_8\" size=\"4 4\"/>");
        Texture file(video, "Target", directory / "Target.xml");
        file.setFormat(TextureFormat::R8G8B8A8Unorm);
        file.setSize(Vector(4, 4));
        EXPECT_NE(ferun::test::messageOf([&] { file.build(); }).find("getPath().empty() || loaded"),
                  std::string::npos);
        EXPECT_FALSE(file.isBuilt());
        file.load();
        file.build();
        EXPECT_TRUE(file.isBuilt());
        renderer.waitForDeviceToIdle();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Resource, XMLManagersKeepTheFirstFileOfANameWhateverItsExtension)
{
    VideoHarness harness(VideoHarness::withoutWindow());
    ferun::video::RenderPassManager& manager = harness.getVideo().getRenderPassManager();
    ferun::test::TempDirectory mod;
    ferun::test::TempDirectory base;
    ferun::test::writeFile(mod / "Shadow.xml", "<renderPass/>");
    ferun::test::writeFile(base / "Shadow.xml", "<renderPass/>");
    ferun::test::writeFile(base / "Glow.ext", "<renderPass/>");
    ferun::test::writeFile(base / "Glow.xml", "<renderPass/>");
    ferun::test::writeFile(base / "Notes.txt", "");
    manager.addDirectory(mod.getPath());
    manager.addDirectory(base.getPath());
    ASSERT_EQ(manager.getAll().size(), 2u);
    EXPECT_EQ(manager.get("Shadow", false).getPath(), mod / "Shadow.xml");
    // ".ext" files are whole files here: the first found keeps the name, nothing is merged.
    EXPECT_EQ(manager.get("Glow", false).getPath(), base / "Glow.ext");
    EXPECT_TRUE(manager.get("Glow", false).getExtensions().empty());
}

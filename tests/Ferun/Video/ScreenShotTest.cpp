#include "Ferun/Video/Display.h"
#include "Ferun/Video/DisplayMessage.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/JPEG.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"

#include "Support/ExceptionChain.h"
#include "Support/TempDirectory.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <array>

using ferun::core::Vector;
using ferun::test::TempDirectory;
using ferun::test::VideoHarness;
using ferun::test::writeFile;
using ferun::video::getNextScreenShotName;
using ferun::video::ImageFormat;

namespace {

class ScreenShotRecord : public ferun::video::DisplayListener {
public:
    void onMessage(const ferun::video::DisplayScreenShotCapturedMessage& message) override { captured.push_back(message.text); }
    void onMessage(const ferun::video::DisplayScreenShotErrorMessage& message) override { failed.push_back(message.text); }
    std::vector<std::string> captured;
    std::vector<std::string> failed;
};

} // namespace

TEST(ScreenShot, NamesTakeTheNumberAfterTheLargestWholeSuffix)
{
    struct Case {
        std::vector<std::string> files;
        std::string next;
    };
    const Case cases[] = {
        {{}, "Shot000"},
        {{"Shot000.jpg", "Shot001.png"}, "Shot002"},
        // Other names never count, wherever they sort; nor do names whose rest is not a number.
        {{"A.jpg", "Shot004.jpg", "Shot.txt", "Shotabc.jpg", "Shot12x.png", "Shot-5.png", "Zebra999.png"}, "Shot005"},
        // The largest wins, not the last in path order: 1000 sorts before 999.
        {{"Shot998.jpg", "Shot999.png", "Shot1000.png"}, "Shot1001"},
        {{"Shot7.png", "Shot0010.jpg"}, "Shot011"},
        // A number too long for the count is no number.
        {{"Shot12345678901.png", "Shot003.png"}, "Shot004"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.next);
        TempDirectory directory;
        for (const std::string& file : test.files) {
            writeFile(directory / file, "");
        }
        EXPECT_EQ(getNextScreenShotName(directory.getPath(), "Shot"), test.next);
    }
    TempDirectory empty;
    EXPECT_EQ(getNextScreenShotName(empty / "Missing", "Shot"), "Shot000");
}

TEST(ScreenShot, WritesTheDrawnPictureAsNumberedFiles)
{
    VideoHarness harness(VideoHarness::withFrames(FERUN_DATA_DIRECTORY));
    ferun::video::Video& video = harness.getVideo();
    ferun::video::Display& display = harness.getDisplay();
    TempDirectory user;
    ScreenShotRecord record;
    display.getListeners().add(record);
    {
        // The display cleared to one colour by a frame.
        ferun::video::RenderPass& pass = video.getRenderPassManager().get("Default", false);
        ferun::video::Framebuffer& framebuffer = video.getFramebufferManager().get("Display", false);
        pass.load();
        pass.build();
        framebuffer.load();
        framebuffer.build();
        const std::array<float, 4> color{0.2f, 0.4f, 0.6f, 1};
        pass.begin({color, *video.getRenderer().getCurrentCommandBuffer(), 0, framebuffer});
        pass.end(*video.getRenderer().getCurrentCommandBuffer());
        video.getRenderer().submitFrame();
        video.getRenderer().waitForDeviceToIdle();

        EXPECT_PRED2(ferun::test::endsWith, ferun::test::messageOf([&] { display.captureScreenShot(ImageFormat::PNG); }),
                     "Assertion \"!screenShotDirectory.empty()\" failed.");
        const std::filesystem::path folder = user / "ScreenShots";
        display.setScreenShotDirectory(folder);
        display.setScreenShotPrefix("Brennix");
        EXPECT_PRED2(ferun::test::endsWith,
                     ferun::test::messageOf([&] { display.captureScreenShot(static_cast<ImageFormat>(2)); }),
                     "Invalid imageFormat.");
        EXPECT_FALSE(std::filesystem::exists(folder));

        display.captureScreenShot(ImageFormat::PNG);
        display.captureScreenShot(ImageFormat::JPG);
        ASSERT_EQ(record.captured, (std::vector<std::string>{(folder / "Brennix000.png").string(),
                                                             (folder / "Brennix001.jpg").string()}));
        std::vector<std::uint8_t> pixels;
        Vector size;
        std::uint32_t bits = 0;
        ASSERT_TRUE(ferun::video::PNG::read(folder / "Brennix000.png", pixels, size, bits));
        EXPECT_EQ(size, Vector(320, 240));
        EXPECT_EQ(bits, 24u);
        ASSERT_EQ(pixels.size(), 320u * 240u * 3u);
        for (std::size_t index = 0; index < pixels.size(); index += 3) {
            ASSERT_EQ(pixels[index], 51) << index;
            ASSERT_EQ(pixels[index + 1], 102) << index;
            ASSERT_EQ(pixels[index + 2], 153) << index;
        }
        EXPECT_GT(std::filesystem::file_size(folder / "Brennix001.jpg"), 0u);
        EXPECT_TRUE(video.getRenderer().getDisplayTexture()->getPixels().empty());

        // A folder that cannot be made: a warning and an error message with the reason.
        writeFile(user / "File", "");
        display.setScreenShotDirectory(user / "File" / "ScreenShots");
        display.captureScreenShot(ImageFormat::PNG);
        ASSERT_EQ(record.failed.size(), 1u);
        EXPECT_FALSE(record.failed[0].empty());
        EXPECT_EQ(record.captured.size(), 2u);
    }
    display.getListeners().remove(record);
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

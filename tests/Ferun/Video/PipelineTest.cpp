#include "Ferun/Video/Buffer.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/ExceptionChain.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <vulkan/vulkan_core.h>

#include <algorithm>
#include <functional>

using ferun::core::Vector;
using ferun::test::getMessageChain;
using ferun::test::messageOf;
using ferun::test::VideoHarness;
using ferun::test::writeFile;
using ferun::video::Pipeline;
using ferun::video::RenderPass;
using ferun::video::Texture;
using ferun::video::TextureFormat;

namespace {

// Every message of the failure, outermost first, as one text.
std::string failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& exception) {
        std::string text;
        for (const std::string& message : getMessageChain(exception)) {
            text += message + "\n";
        }
        return text;
    }
    return "(no exception)";
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const std::filesystem::path testShaders = FERUN_VIDEO_TEST_SHADERS;

// The data of an offscreen picture: a target and its depth, a pass that clears both, a
// framebuffer over them and a pipeline that draws textured quads in it.
void writeData(const ferun::test::TempDirectory& data)
{
    writeFile(data / "Textures/Target.xml", "<texture format=\"RGBA_8\" size=\"8 4\"/>");
    writeFile(data / "Textures/Depth.xml", "<texture format=\"DEPTH_32F\" size=\"16 8\"/>");
    writeFile(data / "RenderPasses/Offscreen.xml",
              "<renderPass><attachments><attachment format=\"RGBA_8\"/>"
              "<attachment format=\"DEPTH_32F\" clear=\"true\"/></attachments></renderPass>");
    writeFile(data / "Framebuffers/Offscreen.xml",
              "<framebuffer renderPass=\"Offscreen\"><attachments><attachment texture=\"Target\"/>"
              "<attachment texture=\"Depth\"/></attachments></framebuffer>");
    writeFile(data / "Pipelines/Textured.xml",
              "<pipeline><vertexShader>Vertex/Plain</vertexShader><fragmentShader>Fragment/Textured</fragmentShader>"
              "<renderPass>Offscreen</renderPass><bindings><set/><set><texture2D/></set></bindings>"
              "<vertexLayout><attribute size=\"2\"/><attribute size=\"2\"/></vertexLayout>"
              "<primitiveTopology>TriangleStrip</primitiveTopology><cullMode>back</cullMode><blending>false</blending><depthTest>false</depthTest></pipeline>");
}

// The managers find the written data and the test shaders and load them in the start-up's order:
// every manager loads before anything is built.
void loadData(ferun::video::Video& video, const ferun::test::TempDirectory& data)
{
    video.getShaderManager().addDirectory(testShaders);
    video.getTextureManager().addDirectory(data / "Textures");
    video.getRenderPassManager().addDirectory(data / "RenderPasses");
    video.getFramebufferManager().addDirectory(data / "Framebuffers");
    video.getPipelineManager().addDirectory(data / "Pipelines");
    video.getShaderManager().loadUnloaded(2);
    video.getTextureManager().loadUnloaded(2);
    video.getRenderPassManager().loadUnloaded(2);
    video.getFramebufferManager().loadUnloaded(2);
    video.getPipelineManager().loadUnloaded(2);
}

} // namespace

TEST(Pipeline, OffscreenPassClearsAndDrawsATexturedQuadFromXML)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::TempDirectory data;
        writeData(data);
        loadData(video, data);
        EXPECT_TRUE(harness.getLog().contains("Invalid cull mode \"back\"."));
        video.getShaderManager().buildAll(1);
        video.getRenderPassManager().buildAll(1);
        video.getPipelineManager().buildAll(1);

        ferun::video::Framebuffer& framebuffer = video.getFramebufferManager().get("Offscreen", false);
        framebuffer.build();
        // The smaller attachment sizes the framebuffer; the textures were built on the way.
        EXPECT_EQ(framebuffer.getWidth(), 8u);
        EXPECT_EQ(framebuffer.getHeight(), 4u);
        Texture& target = video.getTextureManager().get("Target", false);
        EXPECT_TRUE(target.isBuilt());

        // A 2x1 texture, left pixel red, right pixel blue, drawn with nearest filtering over the
        // right half of the target: columns 4-5 red, 6-7 blue; the rest keeps the clear colour.
        Texture image(video, "Image", Vector(2, 1), TextureFormat::R8G8B8A8Unorm,
                      std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255});
        image.setFiltering(Texture::nearest);
        image.build();
        const float quad[] = {0, -1, 0, 0, 0, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1};
        ferun::video::Buffer vertices(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);

        Pipeline& pipeline = video.getPipelineManager().get("Textured", false);
        RenderPass& pass = video.getRenderPassManager().get("Offscreen", false);
        auto recording = std::make_unique<ferun::video::PrimaryCommandBuffer>(video);
        ferun::video::PrimaryCommandBuffer& commands = *recording;
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        vertices.buildDeviceLocal(commands, sizeof(quad), quad);
        pass.begin({{0, 1, 0, 1}, commands, 0, framebuffer});
        EXPECT_NE(messageOf([&] { pass.begin({{0, 1, 0, 1}, commands, 0, framebuffer}); })
                      .find("Cannot begin render pass \"Offscreen\" due to render pass \"Offscreen\" already started."),
                  std::string::npos);
        pipeline.bind(commands);
        image.bind(commands);
        const VkBuffer handle = vertices.getHandle();
        const VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(commands.getHandle(), 0, 1, &handle, &offset);
        vkCmdDraw(commands.getHandle(), 4, 1, 0, 0);
        pass.end(commands);
        EXPECT_EQ(commands.boundPipeline, nullptr);
        commands.end();
        commands.submit();
        recording.reset();

        target.setPixelsFromImage();
        std::vector<std::uint8_t> expected;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column) {
                const std::vector<std::uint8_t> pixel = column < 4    ? std::vector<std::uint8_t>{0, 255, 0, 255}
                                                        : column < 6 ? std::vector<std::uint8_t>{255, 0, 0, 255}
                                                                     : std::vector<std::uint8_t>{0, 0, 255, 255};
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            }
        }
        EXPECT_EQ(target.getPixels(), expected);

        // A released attachment takes its framebuffer down with it.
        target.release();
        EXPECT_FALSE(framebuffer.isBuilt());
        vertices.release(true);
        image.release();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

// A sliver of a triangle, 0.8 pixels high and 8 wide, over which the texture's rows repeat 40
// times: one pixel's footprint spans thousands of texels. On a software device an anisotropic
// sampler would walk all of them (one such pixel held a frame of the game for minutes), so there
// the anisotropy setting leaves the picture as a setting of 1 draws it.
TEST(Pipeline, ASliverOfATriangleIsDrawnAsWithoutAnisotropyOnASoftwareDevice)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    if (video.getRenderer().getProperties().deviceType != VK_PHYSICAL_DEVICE_TYPE_CPU) {
        GTEST_SKIP() << "not a software device";
    }
    EXPECT_EQ(video.getRenderer().getMaxSamplerAnisotropy(), 1.0f);
    {
        ferun::test::TempDirectory data;
        writeData(data);
        loadData(video, data);
        video.getShaderManager().buildAll(1);
        video.getRenderPassManager().buildAll(1);
        video.getPipelineManager().buildAll(1);
        ferun::video::Framebuffer& framebuffer = video.getFramebufferManager().get("Offscreen", false);
        framebuffer.build();
        Texture& target = video.getTextureManager().get("Target", false);

        std::vector<std::uint8_t> pattern(256 * 256 * 4);
        for (std::size_t index = 0; index < pattern.size(); ++index) {
            pattern[index] = static_cast<std::uint8_t>(index * 7 + index / 1024);
        }
        const float sliver[] = {-1, -1, 0, 0, -1, -0.6f, 0, 40, 1, -1, 1, 0};
        const auto draw = [&](float anisotropy) {
            video.getTextureManager().setMaxAnisotropy(anisotropy);
            Texture image(video, "Image", Vector(256, 256), TextureFormat::R8G8B8A8Unorm, pattern);
            image.build();
            ferun::video::Buffer vertices(video, VK_BUFFER_USAGE_VERTEX_BUFFER_BIT);
            auto recording = std::make_unique<ferun::video::PrimaryCommandBuffer>(video);
            ferun::video::PrimaryCommandBuffer& commands = *recording;
            commands.setTrackingFrame(false);
            commands.build();
            commands.begin();
            vertices.buildDeviceLocal(commands, sizeof(sliver), sliver);
            RenderPass& pass = video.getRenderPassManager().get("Offscreen", false);
            pass.begin({{0, 1, 0, 1}, commands, 0, framebuffer});
            video.getPipelineManager().get("Textured", false).bind(commands);
            image.bind(commands);
            const VkBuffer handle = vertices.getHandle();
            const VkDeviceSize offset = 0;
            vkCmdBindVertexBuffers(commands.getHandle(), 0, 1, &handle, &offset);
            vkCmdDraw(commands.getHandle(), 3, 1, 0, 0);
            pass.end(commands);
            commands.end();
            commands.submit();
            recording.reset();
            vertices.release(true);
            image.release();
            target.setPixelsFromImage();
            return target.getPixels();
        };
        const std::vector<std::uint8_t> isotropic = draw(1);
        // The sliver covers pixels of the top row: the picture is not the clear colour alone.
        EXPECT_NE(std::count(isotropic.begin(), isotropic.end(), 255), 8 * 4 * 2);
        EXPECT_TRUE(draw(16) == isotropic);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Pipeline, BuildRefusesWhatCannotBeMade)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::TempDirectory data;
        writeFile(data / "Empty.xml", "<pipeline/>");
        writeFile(data / "Words.xml", "<pipeline><sourceBlendFactor>Half</sourceBlendFactor></pipeline>");
        writeFile(data / "Order.xml",
                  "<pipeline><destinationBlendFactor>Zero</destinationBlendFactor>"
                  "<destinationAlphaBlendFactor>SourceAlpha</destinationAlphaBlendFactor>"
                  "<blendOperation>Max</blendOperation><primitiveTopology>Points</primitiveTopology></pipeline>");
        Pipeline empty(video, "Empty", data / "Empty.xml");
        empty.load();
        EXPECT_TRUE(ferun::test::endsWith(messageOf([&] { empty.build(); }), "Assertion \"renderPass\" failed."));
        Pipeline words(video, "Words", data / "Words.xml");
        EXPECT_TRUE(contains(failureOf([&] { words.load(); }), "Invalid blend factor \"Half\"."));
        Pipeline order(video, "Order", data / "Order.xml");
        order.load();
        EXPECT_EQ(order.destinationColorBlendFactor, ferun::video::BlendFactor::Zero);
        EXPECT_EQ(order.destinationAlphaBlendFactor, ferun::video::BlendFactor::SourceAlpha);
        EXPECT_EQ(order.alphaBlendOperation, ferun::video::BlendOperation::Max);
        EXPECT_EQ(order.primitiveTopology, 3);

        // Render passes: two depth attachments, or none at all.
        RenderPass pass(video, "Pass", {});
        EXPECT_NE(messageOf([&] { pass.build(); }).find("Render pass \"Pass\" has no attachments."), std::string::npos);
        pass.setAttachments({{true, TextureFormat::D32Sfloat}, {true, TextureFormat::D32Sfloat}});
        EXPECT_NE(messageOf([&] { pass.build(); }).find("depthAttachmentReferences.size() <= 1"), std::string::npos);

        // Vertex layouts: sizes 1 to 4, gaps of any size the device can step over.
        video.getShaderManager().addDirectory(testShaders);
        video.getShaderManager().loadUnloaded(1);
        video.getShaderManager().buildAll(1);
        pass.setAttachments({{true, TextureFormat::R8G8B8A8Unorm}});
        pass.build();
        Pipeline pipeline(video, "Code", {});
        pipeline.renderPass = &pass;
        pipeline.vertexShader = &video.getShaderManager().get("Vertex/Plain", false);
        pipeline.fragmentShader = &video.getShaderManager().get("Fragment/Textured", false);
        pipeline.setBindings({{}, {ferun::video::PipelineBinding::TEXTURE_2D}});
        for (const std::int32_t bad : {0, 5}) {
            pipeline.setVertexLayout({2, bad});
            EXPECT_TRUE(ferun::test::endsWith(messageOf([&] { pipeline.build(); }),
                                              "Vertex attribute size of " + std::to_string(bad) +
                                                  " components is not supported."));
        }
        pipeline.setVertexLayout({2, INT32_MIN, 2});
        EXPECT_NE(messageOf([&] { pipeline.build(); }).find("exceeds the device's stride"), std::string::npos);
        pipeline.setVertexLayout({2, -1, 2});
        pipeline.build();
        EXPECT_TRUE(pipeline.isBuilt());
        pipeline.release();
        pass.release();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

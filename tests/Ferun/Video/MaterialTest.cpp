#include "Ferun/Video/Material.h"

#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/MaterialManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/VertexLayout.h"

#include "Support/ExceptionChain.h"
#include "Support/OffscreenTarget.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using ferun::core::Vector;
using ferun::test::VideoHarness;
using ferun::test::writeFile;
using ferun::video::Material;
using ferun::video::MaterialManager;
using ferun::video::Texture;
using ferun::video::TextureFormat;

namespace {

Texture& addTexture(ferun::video::Video& video, const std::string& name, std::vector<std::uint8_t> pixel)
{
    return *video.getTextureManager().add(
        std::make_unique<Texture>(video, name, Vector(1, 1), TextureFormat::R8G8B8A8Unorm, pixel));
}

} // namespace

TEST(Material, TexturesSampledTogetherWithPoolsPerTextureCount)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::OffscreenTarget offscreen(
            video, "Paired",
            "<pipeline><vertexShader>Vertex/Plain</vertexShader><fragmentShader>Fragment/TwoTextures</fragmentShader>"
            "<renderPass>Offscreen</renderPass><bindings><set/><set><texture2D/><texture2D/></set></bindings>"
            "<vertexLayout><attribute size=\"2\"/><attribute size=\"2\"/></vertexLayout>"
            "<primitiveTopology>TriangleList</primitiveTopology><cullMode>None</cullMode><blending>false</blending>"
            "<depthTest>false</depthTest></pipeline>");
        Texture& red = addTexture(video, "Red", {255, 0, 0, 255});
        Texture& blue = addTexture(video, "Blue", {0, 0, 255, 255});
        const std::filesystem::path materials = offscreen.getData() / "Materials";
        // A second list adds to the first; other children are skipped.
        writeFile(materials / "Paired.xml", "<material><textures><texture name=\"Red\"/><note/></textures>"
                                            "<textures><texture name=\"Blue\"/></textures></material>");
        writeFile(materials / "Single.xml", "<material><textures><texture name=\"Blue\"/></textures></material>");
        writeFile(materials / "Nameless.xml", "<material><textures><texture/></textures></material>");
        MaterialManager& manager = video.getMaterialManager();
        manager.addDirectory(materials);
        Material& paired = manager.get("Paired", false);
        Material& single = manager.get("Single", false);
        paired.load();
        single.load();
        EXPECT_EQ(paired.getTextures(), (std::vector<Texture*>{&red, &blue}));
        // A texture without its name fails the load, the missing node named inside.
        try {
            manager.get("Nameless", false).load();
            ADD_FAILURE() << "a nameless texture loaded";
        } catch (const std::exception& exception) {
            const std::vector<std::string> chain = ferun::test::getMessageChain(exception);
            EXPECT_TRUE(std::any_of(chain.begin(), chain.end(), [](const std::string& message) {
                return message.find("No such node") != std::string::npos;
            }));
        }
        EXPECT_FALSE(manager.get("Nameless", false).isLoaded());

        // Red plus half of blue over the whole target, through one set of two textures.
        ferun::video::Mesh quad(video, "Quad");
        quad.getVertices().getLayout().addAttribute(ferun::video::VertexLayout::position, 2);
        quad.getVertices().getLayout().addAttribute(ferun::video::VertexLayout::textureCoordinate, 2);
        quad.getVertices().getData() = {-1, -1, 0, 0, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
        quad.getIndices()->getData() = {0, 1, 2, 0, 2, 3};
        ferun::video::Pipeline& pipeline = video.getPipelineManager().get("Paired", false);
        ferun::video::RenderPass& pass = video.getRenderPassManager().get("Offscreen", false);
        {
            ferun::video::PrimaryCommandBuffer commands(video);
            commands.build();
            commands.begin();
            // The first use builds the set and its textures, whose uploads go before the pass.
            red.setLastUsedFrame(0);
            paired.markUsed(commands);
            EXPECT_TRUE(paired.isBuilt());
            quad.markUsed(commands);
            pass.begin({{0, 0, 0, 1}, commands, 0, offscreen.getFramebuffer()});
            pipeline.bind(commands);
            paired.markUsed(commands);
            // A frame's command buffer stamps the textures; the material has no stamp of its own.
            EXPECT_EQ(red.getLastUsedFrame(), video.getRenderer().getFrameNumber());
            paired.bind(commands);
            quad.bind(commands);
            quad.draw(commands);
            pass.end(commands);
            commands.end();
            commands.submit();
        }
        Texture& target = video.getTextureManager().get("Target", false);
        target.setPixelsFromImage();
        for (std::size_t pixel = 0; pixel < 32; ++pixel) {
            const std::vector<std::uint8_t> shown(target.getPixels().begin() + 4 * pixel,
                                                  target.getPixels().begin() + 4 * pixel + 4);
            ASSERT_EQ(shown, (std::vector<std::uint8_t>{255, 0, 128, 255})) << pixel;
        }

        // Materials of one texture count share its pool and layout; each count has its own.
        // Made in code, and kept by the manager like the ones from files.
        Material& other = *manager.add(std::make_unique<Material>(video, "Other", std::filesystem::path()));
        other.setTextures({&blue, &red});
        other.build();
        single.build();
        EXPECT_EQ(other.getDescriptorPool(), paired.getDescriptorPool());
        EXPECT_EQ(other.getDescriptorSetLayout(), paired.getDescriptorSetLayout());
        EXPECT_EQ(single.getDescriptorPool(), manager.getDescriptorPool(1));
        EXPECT_NE(single.getDescriptorPool(), paired.getDescriptorPool());
        EXPECT_EQ(manager.getDescriptorPoolCount(), 2u);
        // Without textures a material stays unbuilt.
        Material empty(video, "Empty", {});
        empty.build();
        EXPECT_FALSE(empty.isBuilt());

        // A texture the budget releases takes the materials that list it along; the next use
        // builds both again.
        red.release();
        EXPECT_FALSE(paired.isBuilt());
        EXPECT_FALSE(other.isBuilt());
        EXPECT_TRUE(single.isBuilt());
        paired.markUsed();
        EXPECT_TRUE(paired.isBuilt());
        EXPECT_TRUE(red.isBuilt());
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(Material, GameMaterialOfThreeDisplayTargets)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        const std::filesystem::path gameData = std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video";
        video.getTextureManager().addDirectory(gameData / "Textures");
        MaterialManager& manager = video.getMaterialManager();
        manager.addDirectory(gameData / "Materials");
        video.getTextureManager().loadUnloaded(1);
        Material& material = manager.get("PostEffects", false);
        material.load();
        std::vector<std::string> names;
        for (const Texture* texture : material.getTextures()) {
            names.push_back(texture->getName());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Display", "PostEffects0", "PostEffects1"}));
        // One set of three samplers from the pool of three-texture materials, over targets as
        // large as the display's picture.
        material.build();
        ASSERT_TRUE(material.isBuilt());
        EXPECT_EQ(material.getDescriptorPool(), manager.getDescriptorPool(3));
        EXPECT_EQ(material.getDescriptorSetLayout(), manager.getDescriptorSetLayout(3));
        for (const Texture* texture : material.getTextures()) {
            EXPECT_TRUE(texture->isBuilt()) << texture->getName();
            EXPECT_EQ(texture->getImageWidth(), 320u) << texture->getName();
            EXPECT_EQ(texture->getImageHeight(), 240u) << texture->getName();
        }
        video.getRenderer().waitForDeviceToIdle();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

// A frame still in flight may bind a set the material or texture lets go of: the sets wait in
// the deletion queue until their frame slot comes round again, and a video shut down with sets
// still waiting frees them before their pools.
TEST(Material, ReleasedSetsWaitForTheFramesInFlight)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        Texture& red = addTexture(video, "Red", {255, 0, 0, 255});
        MaterialManager& manager = video.getMaterialManager();
        Material& material = *manager.add(std::make_unique<Material>(video, "Red", std::filesystem::path()));
        material.setTextures({&red});
        material.build();
        ASSERT_TRUE(material.isBuilt());
        ASSERT_TRUE(red.isBuilt());
        ASSERT_NE(red.getDescriptorSet(), nullptr);
        ferun::video::DeletionQueue& queue = video.getDeletionQueue();
        const std::size_t before = queue.getWaitingCount();

        material.release();
        EXPECT_FALSE(material.isBuilt());
        EXPECT_EQ(queue.getWaitingCount(), before + 1);
        // The texture's own set waits too, and so does the set of the material built again on it;
        // the texture's image, view and sampler wait with them.
        material.build();
        red.release();
        EXPECT_FALSE(material.isBuilt());
        EXPECT_EQ(queue.getWaitingCount(), before + 4);

        video.getRenderer().advanceToNextFrame();
        video.getRenderer().advanceToNextFrame();
        for (int wait = 0; wait < 200 && queue.getWaitingCount() > before; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(queue.getWaitingCount(), before);
        // The pool took its sets back: both build again.
        material.markUsed();
        EXPECT_TRUE(material.isBuilt());
        EXPECT_TRUE(red.isBuilt());

        // Sets still waiting at shut-down.
        material.release();
        EXPECT_GT(queue.getWaitingCount(), before);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

#include "Ferun/Video/RenderQueueManager.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/PNG.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"

#include "Support/ExceptionChain.h"
#include "Support/OffscreenTarget.h"
#include "Support/TempDirectory.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <thread>
#include <tuple>

using ferun::core::Vector;
using ferun::test::VideoHarness;
using ferun::video::RenderQueue;
using ferun::video::RenderQueueManager;

namespace {

// A quad in one colour, moved by its matrix; its queue binds it before it draws.
class ColoredQuad : public ferun::video::Renderable {
public:
    ferun::video::DefaultUniforms uniforms;
    bool fail = false;
    // How long recording the quad takes, so that its part is recorded well after the others.
    std::chrono::milliseconds recordingTime{0};

    void updateUniforms(ferun::video::UniformBuffer& uniformBuffer) override { uniformBuffer.update(uniforms); }
    void render(ferun::video::CommandBuffer& commandBuffer) override
    {
        std::this_thread::sleep_for(recordingTime);
        if (fail) {
            FERUN_THROW("This quad cannot be drawn.");
        }
        mesh->draw(commandBuffer);
    }
};

// Stands for a filter: it is handed the primary buffer with no render pass open.
class PassCheck : public ferun::video::Renderable {
public:
    void render(ferun::video::CommandBuffer& commandBuffer) override
    {
        ++calls;
        openPasses += commandBuffer.getRenderPass() != nullptr ? 1 : 0;
    }
    int calls = 0;
    int openPasses = 0;
};

ferun::core::Matrix placed(float x, float width)
{
    return ferun::core::Math::getTranslationMatrix(Vector(x, 0, 0)) *
           ferun::core::Math::getScalingMatrix(Vector(width, 1, 1));
}

// The 8 x 4 target the tests draw ColoredQuads into, with their pipeline, mesh and pool.
class ColoredTarget {
public:
    explicit ColoredTarget(ferun::video::Video& video)
        : video(video),
          offscreen(video, "Colored",
                    "<pipeline><vertexShader>Vertex/Transformed</vertexShader><fragmentShader>Fragment/Colored</fragmentShader>"
                    "<renderPass>Offscreen</renderPass><bindings><set><vertexUniformBuffer/><fragmentUniformBuffer/></set></bindings>"
                    "<vertexLayout><attribute size=\"2\"/></vertexLayout><primitiveTopology>TriangleList</primitiveTopology>"
                    "<cullMode>None</cullMode><blending>false</blending><depthTest>false</depthTest></pipeline>"),
          quad(video, "Quad", std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video/Meshes/Quad.msh"),
          pool(video.getUniformBufferManager().getPool<ferun::video::DefaultUniforms>()),
          pipeline(video.getPipelineManager().get("Colored", false))
    {
        quad.load();
    }

    std::unique_ptr<ColoredQuad> makeQuad(const ferun::core::Matrix& transformation, const Vector& color)
    {
        auto made = std::make_unique<ColoredQuad>();
        made->setMesh(&quad);
        made->setPipeline(&pipeline);
        made->setUniformBufferPool(&pool);
        made->uniforms.transformation = transformation;
        made->uniforms.color = color;
        return made;
    }

    // Renders the manager's queues into a primary buffer of its own, draws it and reads the
    // target back. Every queue's list is empty afterwards, and no render pass is left open, also
    // when the frame fails.
    std::vector<std::uint8_t> draw(RenderQueueManager& manager, bool multiThreaded)
    {
        manager.multiThreaded = multiThreaded;
        ferun::video::PrimaryCommandBuffer commands(video);
        commands.setTrackingFrame(false);
        commands.build();
        commands.begin();
        try {
            manager.render(commands);
        } catch (...) {
            EXPECT_EQ(commands.getRenderPass(), nullptr);
            throw;
        }
        EXPECT_EQ(commands.getRenderPass(), nullptr);
        commands.end();
        commands.submit();
        video.getRenderer().advanceToNextFrame();
        for (const std::unique_ptr<RenderQueue>& queue : manager.getQueues()) {
            EXPECT_TRUE(queue->items.empty()) << queue->getName();
        }
        ferun::video::Texture& target = video.getTextureManager().get("Target", false);
        target.setPixelsFromImage();
        return target.getPixels();
    }

    ferun::video::Framebuffer& getFramebuffer() const { return offscreen.getFramebuffer(); }
    ferun::video::Mesh& getQuad() { return quad; }
    ferun::video::UniformBufferPool& getPool() const { return pool; }

private:
    ferun::video::Video& video;
    ferun::test::OffscreenTarget offscreen;
    ferun::video::Mesh quad;
    ferun::video::UniformBufferPool& pool;
    ferun::video::Pipeline& pipeline;
};

} // namespace

TEST(RenderQueueManager, RecordsInParallelAndDrawsInAddOrderAsInline)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    ferun::test::TempDirectory pictures;
    {
        ColoredTarget target(video);
        ferun::video::Framebuffer& framebuffer = target.getFramebuffer();

        // Back: red over the left half on green. Hidden: a white quad over everything, disabled.
        // Front, recorded first for its priority but drawn after Back: blue over the right
        // quarter, then a yellow sliver over the blue that must stay on top.
        std::vector<std::unique_ptr<ColoredQuad>> quads;
        const auto makeQuad = [&](float x, float width, const Vector& color) {
            quads.push_back(target.makeQuad(placed(x, width), color));
            return quads.back().get();
        };
        ColoredQuad* red = makeQuad(-0.5f, 0.5f, Vector(1, 0, 0, 1));
        ColoredQuad* white = makeQuad(0, 1, Vector(1, 1, 1, 1));
        ColoredQuad* blue = makeQuad(0.75f, 0.25f, Vector(0, 0, 1, 1));
        ColoredQuad* yellow = makeQuad(0.875f, 0.125f, Vector(1, 1, 0, 1));
        PassCheck filter;

        RenderQueueManager manager(video, 4);
        EXPECT_EQ(manager.getThreadCount(), 4u);
        // Queues of one framebuffer in a row share its render pass, which clears once; the filter
        // comes after them, as a pass that clears would wipe what came before it.
        for (const char* name : {"Back", "Hidden", "Front", "Filter"}) {
            auto queue = std::make_unique<RenderQueue>(video, name);
            if (std::string(name) != "Filter") {
                queue->framebuffer = &framebuffer;
            }
            manager.add(std::move(queue));
        }
        manager.get("Back").clearColor = ferun::core::Color(0, 1, 0, 1);
        manager.get("Hidden").enabled = false;
        manager.get("Front").priority = -1;
        // Secondary buffers are the recording threads', made as parts need them.
        EXPECT_EQ(manager.getCommandBufferCount(0) + manager.getCommandBufferCount(1), 0u);

        const auto frame = [&](bool multiThreaded) {
            for (ColoredQuad* drawn : {red, white, blue, yellow}) {
                drawn->markUsed();
            }
            manager.get("Back").items = {red};
            manager.get("Hidden").items = {white};
            manager.get("Filter").items = {&filter};
            manager.get("Front").items = {blue, yellow};
            return target.draw(manager, multiThreaded);
        };

        std::vector<std::uint8_t> expected;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column) {
                const std::vector<std::uint8_t> pixel = column < 4    ? std::vector<std::uint8_t>{255, 0, 0, 255}
                                                        : column < 6 ? std::vector<std::uint8_t>{0, 255, 0, 255}
                                                        : column < 7 ? std::vector<std::uint8_t>{0, 0, 255, 255}
                                                                     : std::vector<std::uint8_t>{255, 255, 0, 255};
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            }
        }
        // Both frame slots in both modes; the pictures are saved as a screenshot would be.
        for (const bool multiThreaded : {true, false, true, false}) {
            SCOPED_TRACE(multiThreaded);
            const std::vector<std::uint8_t> picture = frame(multiThreaded);
            EXPECT_EQ(picture, expected);
            ASSERT_TRUE(ferun::video::PNG::write(pictures / (multiThreaded ? "On.png" : "Off.png"), picture,
                                                 Vector(8, 4), 32));
        }
        EXPECT_EQ(ferun::test::readFile(pictures / "On.png"), ferun::test::readFile(pictures / "Off.png"));
        EXPECT_EQ(filter.calls, 4);
        EXPECT_EQ(filter.openPasses, 0);

        // A failure on whichever thread records comes back to the caller; the next frame
        // records as before.
        yellow->fail = true;
        EXPECT_PRED2(ferun::test::endsWith, ferun::test::messageOf([&] { frame(true); }),
                     "Could not record the render queues.");
        yellow->fail = false;
        EXPECT_EQ(frame(true), expected);

        EXPECT_PRED2(ferun::test::endsWith,
                     ferun::test::messageOf([&] { manager.add(std::make_unique<RenderQueue>(video, "Back")); }),
                     "Render queue \"Back\" already added.");
        EXPECT_PRED2(ferun::test::endsWith, ferun::test::messageOf([&] { manager.get("Missing"); }),
                     "Render queue \"Missing\" not found.");
        EXPECT_EQ(manager.getQueues().size(), 4u);
        EXPECT_EQ(RenderQueueManager(video, 0).getThreadCount(), 1u);
        video.getRenderer().waitForDeviceToIdle();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(RenderQueueManager, CutsLongListsIntoPartsDrawnInListOrder)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ColoredTarget target(video);
        ferun::video::Mesh& quad = target.getQuad();
        ferun::video::UniformBufferPool& pool = target.getPool();

        // 600 quads in one queue, round r drawing over every column of the 8 x 4 target in a red
        // of 3r: each column ends in the last round's red only if every part is drawn in list
        // order. A short queue after it shares the pass and is drawn last, over column 0.
        constexpr int columns = 8;
        constexpr int rounds = 75;
        std::vector<std::unique_ptr<ColoredQuad>> quads;
        for (int index = 0; index < columns * rounds + 1; ++index) {
            const int column = index % columns;
            quads.push_back(target.makeQuad(placed(-1 + (2 * column + 1) / 8.0f, 1 / 8.0f),
                                            Vector(static_cast<float>(3 * (index / columns)) / 255, 0, 0, 1)));
        }
        quads.back()->uniforms.color = Vector(0, 0, 1, 1);

        RenderQueueManager manager(video, 4);
        for (const char* name : {"Long", "Short"}) {
            auto queue = std::make_unique<RenderQueue>(video, name);
            queue->framebuffer = &target.getFramebuffer();
            manager.add(std::move(queue));
        }
        const auto frame = [&](bool multiThreaded) {
            for (std::size_t index = 0; index + 1 < quads.size(); ++index) {
                quads[index]->markUsed();
                manager.get("Long").items.push_back(quads[index].get());
            }
            quads.back()->markUsed();
            manager.get("Short").items = {quads.back().get()};
            return target.draw(manager, multiThreaded);
        };

        std::vector<std::uint8_t> expected;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < columns; ++column) {
                const std::vector<std::uint8_t> pixel = column == 0 ? std::vector<std::uint8_t>{0, 0, 255, 255}
                                                                    : std::vector<std::uint8_t>{3 * (rounds - 1), 0, 0, 255};
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            }
        }
        for (const bool multiThreaded : {true, true, false, false}) {
            SCOPED_TRACE(multiThreaded);
            EXPECT_EQ(frame(multiThreaded), expected);
            // Each thread that took parts counts once, whatever it took; none count inline.
            if (multiThreaded) {
                EXPECT_GE(manager.getRecordingThreadCount(), 1u);
                EXPECT_LE(manager.getRecordingThreadCount(), manager.getThreadCount());
            } else {
                EXPECT_EQ(manager.getRecordingThreadCount(), 0u);
            }
        }
        // The parts' draws took uniform buffers from the parts' own lists in the pool, one a
        // draw in each frame slot.
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(pool.getSlotBufferCount(slot), quads.size());
        }
        // A failure in any part, whether the other parts are taken yet or not, ends the frame
        // with the error once every thread has put its part down; the next frame is whole.
        for (const std::size_t failing : {std::size_t{0}, std::size_t{300}, quads.size() - 2}) {
            SCOPED_TRACE(failing);
            quads[failing]->fail = true;
            EXPECT_PRED2(ferun::test::endsWith, ferun::test::messageOf([&] { frame(true); }),
                         "Could not record the render queues.");
            quads[failing]->fail = false;
            EXPECT_EQ(frame(true), expected);
        }
        // 601 items on 4 threads: parts of at least minimumPartSize items, and the short queue
        // whole, each into a buffer of its own in both frame slots. The parts keep their
        // buffers from one frame to the next: however the parts fall to the threads, a slot
        // holds one buffer a part and no more. Each part's draws take the uniform buffers they
        // took the last time the slot came round, so the pool's lists stop growing too (a frame
        // given up before it was drawn leaves its slot's lists where it stopped: the frames
        // after the failures above may have made them longer).
        const std::size_t parts = (600 + RenderQueueManager::minimumPartSize - 1) / RenderQueueManager::minimumPartSize + 1;
        const std::array<std::size_t, 2> uniformBuffers{pool.getSlotBufferCount(0), pool.getSlotBufferCount(1)};
        for (int round = 0; round < 8; ++round) {
            EXPECT_EQ(frame(true), expected);
        }
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(manager.getCommandBufferCount(slot), parts);
            EXPECT_EQ(pool.getSlotBufferCount(slot), uniformBuffers[slot]);
        }

        // Two meshes in every column, taking turns by round: before any part records, the list
        // is sorted by mesh with the order among equal meshes kept, so each column ends in the
        // last round of the mesh sorted last.
        ferun::video::Mesh otherQuad(video, "OtherQuad", std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video/Meshes/Quad.msh");
        otherQuad.load();
        ferun::video::Mesh* sortedLast = std::max(&quad, &otherQuad, std::less<ferun::video::Mesh*>());
        ferun::video::Mesh* sortedFirst = sortedLast == &quad ? &otherQuad : &quad;
        for (std::size_t index = 0; index + 1 < quads.size(); ++index) {
            quads[index]->setMesh((index / columns) % 2 == 1 ? sortedLast : sortedFirst);
        }
        std::vector<std::uint8_t> mixed = expected;
        for (std::size_t pixel = 0; pixel < mixed.size() / 4; ++pixel) {
            if (pixel % columns != 0) {
                mixed[4 * pixel] = 3 * (rounds - 2);
            }
        }
        for (int round = 0; round < 4; ++round) {
            EXPECT_EQ(frame(true), mixed);
        }
        video.getRenderer().waitForDeviceToIdle();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(RenderQueueManager, QueuesRecordedFirstAreExecutedWhileALaterOneRecordsInAddOrder)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ColoredTarget target(video);

        // In add order: "Left" red over the left half, "Slow" green over everything, recorded
        // slowly and last for its priority, and "Right" blue over the right half on top of it.
        // The threads that record Left and Right finish long before Slow's: the caller executes
        // Left meanwhile, but neither Slow before it is recorded nor Right before Slow.
        std::vector<std::unique_ptr<ColoredQuad>> quads;
        for (const auto& [x, width, color] : {std::tuple{-0.5f, 0.5f, Vector(1, 0, 0, 1)},
                                              std::tuple{0.0f, 1.0f, Vector(0, 1, 0, 1)},
                                              std::tuple{0.5f, 0.5f, Vector(0, 0, 1, 1)}}) {
            quads.push_back(target.makeQuad(placed(x, width), color));
        }
        ColoredQuad& slow = *quads[1];
        slow.recordingTime = std::chrono::milliseconds(20);

        RenderQueueManager manager(video, 4);
        const std::array<const char*, 3> names{"Left", "Slow", "Right"};
        for (const char* name : names) {
            auto queue = std::make_unique<RenderQueue>(video, name);
            queue->framebuffer = &target.getFramebuffer();
            manager.add(std::move(queue));
        }
        manager.get("Slow").priority = 1;
        const auto frame = [&](bool multiThreaded) {
            for (std::size_t index = 0; index < names.size(); ++index) {
                quads[index]->markUsed();
                manager.get(names[index]).items = {quads[index].get()};
            }
            return target.draw(manager, multiThreaded);
        };

        std::vector<std::uint8_t> expected;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column) {
                const std::vector<std::uint8_t> pixel =
                    column < 4 ? std::vector<std::uint8_t>{0, 255, 0, 255} : std::vector<std::uint8_t>{0, 0, 255, 255};
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            }
        }
        for (const bool multiThreaded : {false, true, true, true, true}) {
            SCOPED_TRACE(multiThreaded);
            EXPECT_EQ(frame(multiThreaded), expected);
        }
        // Slow fails after Left may have been executed: the frame ends with the error, with no
        // render pass left open, and the next one is whole.
        slow.fail = true;
        EXPECT_PRED2(ferun::test::endsWith, ferun::test::messageOf([&] { frame(true); }),
                     "Could not record the render queues.");
        slow.fail = false;
        EXPECT_EQ(frame(true), expected);
        video.getRenderer().waitForDeviceToIdle();
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

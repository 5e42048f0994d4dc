#include "Ferun/Video/UniformBuffer.h"

#include "Ferun/Core/Math.h"
#include "Ferun/Video/DefaultUniforms.h"
#include "Ferun/Video/Framebuffer.h"
#include "Ferun/Video/GlowingUniforms.h"
#include "Ferun/Video/FramebufferManager.h"
#include "Ferun/Video/MemoryAllocator.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/RenderPass.h"
#include "Ferun/Video/RenderPassManager.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Renderable.h"
#include "Ferun/Video/ShaderManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/UniformBufferManager.h"

#include "Support/ExceptionChain.h"
#include "Support/OffscreenTarget.h"
#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::test::endsWith;
using ferun::test::messageOf;
using ferun::test::VideoHarness;
using ferun::video::DefaultUniforms;
using ferun::video::UniformBuffer;
using ferun::video::UniformBufferManager;
using ferun::video::UniformBufferPool;

namespace {

// Shapes of Uniforms records: an empty stage counts one byte; a fragment part starts at the
// next multiple of 4 after the vertex part.
struct Tinted {
    Matrix transformation;
    Vector tint;
    static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 16; }
};
struct Unlit {
    Matrix transformation;
    std::uint8_t none = 0x5a;
    static constexpr std::uint64_t getVertexUniformsSize() { return 64; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 1; }
};
struct FragmentOnly {
    std::uint8_t none = 0x11;
    float values[68];
    static constexpr std::uint64_t getVertexUniformsSize() { return 1; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 272; }
};
struct Counters {
    float vertex[17];
    float fragment[4];
    static constexpr std::uint64_t getVertexUniformsSize() { return 68; }
    static constexpr std::uint64_t getFragmentUniformsSize() { return 16; }
};

// A quad in one colour, moved by its matrix.
class UniformColoredQuad : public ferun::video::Renderable {
public:
    DefaultUniforms uniforms;

    void updateUniforms(UniformBuffer& uniformBuffer) override { uniformBuffer.update(uniforms); }
    void render(ferun::video::CommandBuffer& commandBuffer) override
    {
        markUsed();
        bind(commandBuffer);
        mesh->draw(commandBuffer);
    }
};

template<class T>
std::vector<std::uint8_t> uniformBytesOf(const ferun::video::Buffer& buffer)
{
    const auto* data = static_cast<const std::uint8_t*>(buffer.getMappedData());
    return std::vector<std::uint8_t>(data, data + buffer.getSize());
}

} // namespace

TEST(UniformBuffer, PoolsByShapeHandOutInOrderAndCopyBothParts)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        UniformBufferManager& manager = video.getUniformBufferManager();
        EXPECT_EQ(UniformBufferManager::getKey(64, 1), 0x400001u);
        EXPECT_EQ(UniformBufferManager::getKey(64, 16), 0x400010u);
        EXPECT_EQ(UniformBuffer::fragmentOffset<FragmentOnly>(), 4u);
        EXPECT_EQ(UniformBuffer::fragmentOffset<Counters>(), 68u);

        // One pool a shape, whichever type or thread asks.
        UniformBufferPool& defaults = manager.getPool<DefaultUniforms>();
        EXPECT_EQ(&manager.getPool<Tinted>(), &defaults);
        UniformBufferPool* fromThreads[4] = {};
        std::vector<std::thread> threads;
        for (auto& pool : fromThreads) {
            threads.emplace_back([&manager, &pool] { pool = &manager.getPool<Unlit>(); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (UniformBufferPool* pool : fromThreads) {
            EXPECT_EQ(pool, fromThreads[0]);
        }
        EXPECT_NE(fromThreads[0], &defaults);
        EXPECT_EQ(manager.getPoolCount(), 2u);

        // Hand-out: a frame takes buffers in order, the other slot grows its own list, and a
        // slot that comes round again starts from its first buffer.
        UniformBuffer& first = defaults.acquire();
        UniformBuffer& second = defaults.acquire();
        EXPECT_NE(&first, &second);
        manager.setFrameIndex(1);
        UniformBuffer& other = defaults.acquire();
        EXPECT_NE(&other, &first);
        EXPECT_EQ(defaults.getBufferCount(0), 2u);
        EXPECT_EQ(defaults.getBufferCount(1), 1u);
        manager.setFrameIndex(0);
        EXPECT_EQ(&defaults.acquire(), &first);
        EXPECT_EQ(&defaults.acquire(), &second);
        EXPECT_EQ(defaults.getBufferCount(0), 2u);
        // Recording threads taking buffers at once, while the list grows under them, each get
        // buffers of their own, built; the slot ends with exactly as many as were taken.
        manager.setFrameIndex(1);
        constexpr int takers = 6;
        constexpr int takes = 100;
        std::vector<std::vector<UniformBuffer*>> taken(takers);
        std::vector<std::thread> takerThreads;
        for (auto& list : taken) {
            takerThreads.emplace_back([&defaults, &list] {
                for (int take = 0; take < takes; ++take) {
                    list.push_back(&defaults.acquire());
                }
            });
        }
        for (std::thread& thread : takerThreads) {
            thread.join();
        }
        std::vector<UniformBuffer*> all;
        for (const auto& list : taken) {
            all.insert(all.end(), list.begin(), list.end());
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
        EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const UniformBuffer* buffer) {
                      return buffer->getDescriptorSet() != nullptr && buffer->getVertexUniformsSize() == 64;
                  }),
                  takers * takes);
        EXPECT_EQ(defaults.getBufferCount(1), static_cast<std::size_t>(takers * takes));
        EXPECT_EQ(defaults.getBufferCount(0), 2u);
        // A pool made later starts in the manager's slot.
        manager.setFrameIndex(1);
        EXPECT_EQ(manager.getPool<Counters>().getFrameIndex(), 1u);

        // Both parts land in their buffers: an empty stage copies its one byte, a fragment part
        // after a one-byte vertex part comes from offset 4, after a 68-byte part from 68.
        FragmentOnly fragmentOnly;
        for (int index = 0; index < 68; ++index) {
            fragmentOnly.values[index] = static_cast<float>(index);
        }
        UniformBuffer& wide = manager.getPool<FragmentOnly>().acquire();
        wide.update(fragmentOnly);
        EXPECT_EQ(uniformBytesOf<FragmentOnly>(wide.getVertexUniformsBuffer()), std::vector<std::uint8_t>{0x11});
        std::vector<std::uint8_t> expected(272);
        std::memcpy(expected.data(), fragmentOnly.values, 272);
        EXPECT_EQ(uniformBytesOf<FragmentOnly>(wide.getFragmentUniformsBuffer()), expected);
        Counters counters;
        for (int index = 0; index < 17; ++index) {
            counters.vertex[index] = 1.0f;
        }
        for (int index = 0; index < 4; ++index) {
            counters.fragment[index] = static_cast<float>(index + 2);
        }
        UniformBuffer& odd = manager.getPool<Counters>().acquire();
        odd.update(counters);
        expected.assign(16, 0);
        std::memcpy(expected.data(), counters.fragment, 16);
        EXPECT_EQ(uniformBytesOf<Counters>(odd.getFragmentUniformsBuffer()), expected);

        // A glowing draw's two colours follow its matrix; it shares its pool with every record of
        // 64 and 32 bytes.
        ferun::video::GlowingUniforms glowing;
        glowing.color = Vector(1, 0.5f, 0.25f, 1);
        glowing.glowColor = Vector(0, 1, 1, 0.5f);
        UniformBufferPool& glowingPool = manager.getPool<ferun::video::GlowingUniforms>();
        EXPECT_EQ(UniformBufferManager::getKey(64, 32), 0x400020u);
        EXPECT_NE(&glowingPool, &defaults);
        UniformBuffer& glow = glowingPool.acquire();
        glow.update(glowing);
        expected.assign(32, 0);
        std::memcpy(expected.data(), &glowing.color, 16);
        std::memcpy(expected.data() + 16, &glowing.glowColor, 16);
        EXPECT_EQ(uniformBytesOf<Counters>(glow.getFragmentUniformsBuffer()), expected);

        // A record of another shape fails at the first size that differs and writes nothing.
        const std::vector<std::uint8_t> vertexBefore = uniformBytesOf<Counters>(odd.getVertexUniformsBuffer());
        EXPECT_TRUE(endsWith(messageOf([&] { odd.update(Unlit()); }),
                             "Assertion \"vertexUniformsSize == T::getVertexUniformsSize()\" failed."));
        UniformBuffer& unlit = manager.getPool<Unlit>().acquire();
        unlit.update(Unlit());
        EXPECT_TRUE(endsWith(messageOf([&] { unlit.update(Tinted()); }),
                             "Assertion \"fragmentUniformsSize == T::getFragmentUniformsSize()\" failed."));
        EXPECT_EQ(uniformBytesOf<Counters>(odd.getVertexUniformsBuffer()), vertexBefore);
        EXPECT_EQ(uniformBytesOf<Unlit>(unlit.getFragmentUniformsBuffer()), std::vector<std::uint8_t>{0x5a});
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(UniformBuffer, BuffersThatReserveTakeRunsOfTheirOwnUntilTheirRecordingEnds)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        UniformBufferManager& manager = video.getUniformBufferManager();
        UniformBufferPool& tinted = manager.getPool<Tinted>();
        UniformBufferPool& unlit = manager.getPool<Unlit>();
        constexpr std::uint32_t run = UniformBufferPool::reservationSize;
        ferun::video::PrimaryCommandBuffer first(video);
        ferun::video::PrimaryCommandBuffer second(video);
        for (ferun::video::PrimaryCommandBuffer* commands : {&first, &second}) {
            commands->setTrackingFrame(false);
            commands->build();
            commands->reservesUniformBuffers = true;
            commands->begin();
        }
        // Two recordings drawing in turn from two pools: each takes a run of a pool's buffers
        // and hands them out in order, so neither ever gets a buffer the other holds; a pool's
        // plain hand-out goes on after both runs.
        std::vector<UniformBuffer*> fromFirst;
        std::vector<UniformBuffer*> fromSecond;
        const std::size_t memoryObjects = video.getRenderer().getAllocator().getDeviceMemoryCount();
        for (std::uint32_t draw = 0; draw < run + 1; ++draw) {
            fromFirst.push_back(&tinted.acquire(first));
            fromSecond.push_back(&tinted.acquire(second));
            fromFirst.push_back(&unlit.acquire(first));
        }
        // The pools' buffers, two memory ranges each, share blocks instead of taking a memory
        // object each, without block sub-allocation being switched on.
        EXPECT_LE(video.getRenderer().getAllocator().getDeviceMemoryCount(), memoryObjects + 1);
        std::vector<UniformBuffer*> all = fromFirst;
        all.insert(all.end(), fromSecond.begin(), fromSecond.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
        // Each took two runs of the first pool; the first took two of the second. The slot is
        // built up to the last buffer handed out, the first of the fourth run.
        EXPECT_EQ(tinted.getNextIndex(), 4 * run);
        EXPECT_EQ(unlit.getNextIndex(), 2 * run);
        EXPECT_EQ(tinted.getBufferCount(tinted.getFrameIndex()), 3 * run + 1);

        // Once a recording ends its runs are forgotten: the next one starts a new run.
        first.end();
        const std::uint32_t next = tinted.getNextIndex();
        first.reset();
        first.begin();
        tinted.acquire(first);
        EXPECT_EQ(tinted.getNextIndex(), next + run);
        first.end();
        second.end();
        // A buffer that does not reserve takes one at a time.
        ferun::video::PrimaryCommandBuffer plain(video);
        const std::uint32_t before = tinted.getNextIndex();
        tinted.acquire(plain);
        EXPECT_EQ(tinted.getNextIndex(), before + 1);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(UniformBuffer, RecordingThreadsTakeFromListsOfTheirOwnThatComeRoundWithTheirSlot)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        UniformBufferManager& manager = video.getUniformBufferManager();
        UniformBufferPool& pool = manager.getPool<Tinted>();
        manager.setFrameIndex(0);
        // Two recording threads' buffers (layout slots 1 and 2), drawing in turn on threads of
        // their own, and one on a slot past the threads with lists, which reserves runs.
        constexpr std::uint32_t pastLists = UniformBufferPool::slotListCount + 1;
        std::vector<std::unique_ptr<ferun::video::PrimaryCommandBuffer>> commands;
        for (std::uint32_t slot : {1u, 2u, pastLists}) {
            commands.push_back(std::make_unique<ferun::video::PrimaryCommandBuffer>(video));
            commands.back()->setTrackingFrame(false);
            commands.back()->build();
            commands.back()->layoutSlot = slot;
            commands.back()->reservesUniformBuffers = true;
        }
        constexpr int draws = 40;
        const auto drawFrame = [&](std::uint32_t frame) {
            manager.setFrameIndex(frame);
            std::vector<std::vector<UniformBuffer*>> taken(commands.size());
            std::vector<std::thread> recorders;
            for (std::size_t index = 0; index < commands.size(); ++index) {
                recorders.emplace_back([&, index] {
                    ferun::video::PrimaryCommandBuffer& recording = *commands[index];
                    recording.reset();
                    recording.begin();
                    for (int draw = 0; draw < draws; ++draw) {
                        taken[index].push_back(&pool.acquire(recording));
                    }
                    recording.end();
                });
            }
            for (std::thread& recorder : recorders) {
                recorder.join();
            }
            return taken;
        };
        const std::vector<std::vector<UniformBuffer*>> first = drawFrame(0);
        // No buffer is handed out twice, and each is built with its set.
        std::vector<UniformBuffer*> all;
        for (const auto& list : first) {
            all.insert(all.end(), list.begin(), list.end());
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
        EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](const UniformBuffer* buffer) {
            return buffer->getDescriptorSet() != nullptr && buffer->getFragmentUniformsSize() == 16;
        }));
        // Only the recording past the lists counted on the pool's index, a run at a time.
        constexpr std::uint32_t run = UniformBufferPool::reservationSize;
        EXPECT_EQ(pool.getNextIndex(), (draws + run - 1) / run * run);
        EXPECT_EQ(pool.getSlotBufferCount(0), 2u * draws);

        // The other slot has lists of its own; when slot 0 comes round again, each thread gets
        // back the buffers it wrote then, in the same order, and nothing more is built.
        const std::vector<std::vector<UniformBuffer*>> second = drawFrame(1);
        for (std::size_t thread = 0; thread < 2; ++thread) {
            for (UniformBuffer* buffer : second[thread]) {
                EXPECT_FALSE(std::binary_search(all.begin(), all.end(), buffer));
            }
        }
        const std::vector<std::vector<UniformBuffer*>> third = drawFrame(0);
        EXPECT_EQ(third[0], first[0]);
        EXPECT_EQ(third[1], first[1]);
        EXPECT_EQ(pool.getSlotBufferCount(0), 2u * draws);
        EXPECT_EQ(pool.getSlotBufferCount(1), 2u * draws);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

TEST(UniformBuffer, RenderablesDrawWithTheirOwnConstantsAndThePoolsStayFlat)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        ferun::test::OffscreenTarget offscreen(video, "Colored",
                  "<pipeline><vertexShader>Vertex/Transformed</vertexShader><fragmentShader>Fragment/Colored</fragmentShader>"
                  "<renderPass>Offscreen</renderPass><bindings><set><vertexUniformBuffer/><fragmentUniformBuffer/></set></bindings>"
                  "<vertexLayout><attribute size=\"2\"/></vertexLayout><primitiveTopology>TriangleList</primitiveTopology>"
                  "<cullMode>None</cullMode><blending>false</blending><depthTest>false</depthTest></pipeline>");
        ferun::video::Framebuffer& framebuffer = offscreen.getFramebuffer();

        // The game's own quad, drawn twice: squeezed into the left half in red, into columns
        // 6-7 in blue.
        ferun::video::Mesh quad(video, "Quad", std::filesystem::path(FERUN_DATA_DIRECTORY) / "Video/Meshes/Quad.msh");
        quad.load();
        UniformBufferPool& pool = video.getUniformBufferManager().getPool<DefaultUniforms>();
        UniformColoredQuad left;
        UniformColoredQuad right;
        for (UniformColoredQuad* drawn : {&left, &right}) {
            drawn->setMesh(&quad);
            drawn->setPipeline(&video.getPipelineManager().get("Colored", false));
            drawn->setUniformBufferPool(&pool);
        }
        left.uniforms.transformation = ferun::core::Math::getTranslationMatrix(Vector(-0.5f, 0, 0))
            * ferun::core::Math::getScalingMatrix(Vector(0.5f, 1, 1));
        left.uniforms.color = Vector(1, 0, 0, 1);
        right.uniforms.transformation = ferun::core::Math::getTranslationMatrix(Vector(0.75f, 0, 0))
            * ferun::core::Math::getScalingMatrix(Vector(0.25f, 1, 1));
        right.uniforms.color = Vector(0, 0, 1, 1);

        ferun::video::RenderPass& pass = video.getRenderPassManager().get("Offscreen", false);
        for (int frame = 0; frame < 6; ++frame) {
            ferun::video::PrimaryCommandBuffer commands(video);
            commands.setTrackingFrame(false);
            commands.build();
            commands.begin();
            pass.begin({{0, 1, 0, 1}, commands, 0, framebuffer});
            left.render(commands);
            right.render(commands);
            pass.end(commands);
            commands.end();
            commands.submit();
            video.getRenderer().advanceToNextFrame();
        }
        // Two draws a frame: two buffers a slot, however many frames go by.
        EXPECT_EQ(pool.getBufferCount(0), 2u);
        EXPECT_EQ(pool.getBufferCount(1), 2u);

        ferun::video::Texture& target = video.getTextureManager().get("Target", false);
        target.setPixelsFromImage();
        std::vector<std::uint8_t> expected;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 8; ++column) {
                const std::vector<std::uint8_t> pixel = column < 4    ? std::vector<std::uint8_t>{255, 0, 0, 255}
                                                        : column < 6 ? std::vector<std::uint8_t>{0, 255, 0, 255}
                                                                     : std::vector<std::uint8_t>{0, 0, 255, 255};
                expected.insert(expected.end(), pixel.begin(), pixel.end());
            }
        }
        EXPECT_EQ(target.getPixels(), expected);
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

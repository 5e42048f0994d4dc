#include "Ferun/Video/MemoryBudget.h"

#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"

#include "Support/VideoHarness.h"

#include <gtest/gtest.h>

#include <map>

using ferun::core::Vector;
using ferun::test::VideoHarness;
using ferun::video::MemoryBudget;
using ferun::video::Mesh;
using ferun::video::Resource;
using ferun::video::Texture;
using ferun::video::TextureFormat;

namespace {

Mesh& addMesh(ferun::video::Video& video, const std::string& name, Mesh::Usage usage)
{
    auto mesh = std::make_unique<Mesh>(video, name);
    mesh->setUsage(usage);
    mesh->getVertices().getLayout().addAttribute("vertexPosition", 4);
    mesh->getVertices().getData().assign(4096, 0.5f);
    mesh->getIndices()->getData().assign(96, 1);
    return *video.getMeshManager().add(std::move(mesh));
}

Texture& addBudgetTexture(ferun::video::Video& video, const std::string& name, bool pixels)
{
    auto texture = pixels ? std::make_unique<Texture>(video, name, Vector(32, 32), TextureFormat::R8G8B8A8Unorm,
                                                      std::vector<std::uint8_t>(32 * 32 * 4, 7))
                          : std::make_unique<Texture>(video, name, Vector(32, 32), TextureFormat::R8G8B8A8Unorm);
    return *video.getTextureManager().add(std::move(texture));
}

// What building the resource adds to the budget.
std::uint64_t build(MemoryBudget& budget, Resource& resource)
{
    const std::uint64_t before = budget.getUsed();
    resource.build();
    return budget.getUsed() - before;
}

} // namespace

TEST(MemoryBudget, EvictsTheLeastRecentlyUsedThatCanBeBuiltAgain)
{
    VideoHarness harness;
    ferun::video::Video& video = harness.getVideo();
    {
        MemoryBudget& budget = video.getMemoryBudget();
        Mesh& oldMesh = addMesh(video, "Old", Mesh::Usage::STATIC);
        Mesh& olderMesh = addMesh(video, "Older", Mesh::Usage::STATIC);
        Mesh& recentMesh = addMesh(video, "Recent", Mesh::Usage::STATIC);
        Mesh& dynamicMesh = addMesh(video, "Dynamic", Mesh::Usage::DYNAMIC);
        Mesh& streamingMesh = addMesh(video, "Streaming", Mesh::Usage::STREAMING);
        Texture& oldestTexture = addBudgetTexture(video, "Oldest", true);
        Texture& oldTexture = addBudgetTexture(video, "OldTexture", true);
        Texture& target = addBudgetTexture(video, "Target", false);
        Texture& atlas = addBudgetTexture(video, "Atlas", true);
        atlas.setEvictable(false);
        std::map<Resource*, std::uint64_t> sizes;
        for (Resource* resource : std::initializer_list<Resource*>{&oldMesh, &olderMesh, &recentMesh, &dynamicMesh,
                                                                    &streamingMesh, &oldestTexture, &oldTexture, &atlas}) {
            sizes[resource] = build(budget, *resource);
            EXPECT_GT(sizes[resource], 0u);
        }
        target.build();
        for (int frame = 0; frame < 9; ++frame) {
            video.getRenderer().advanceToNextFrame();
        }
        ASSERT_EQ(video.getRenderer().getFrameNumber(), 10u);
        // Frame 9 is the one before the frame being recorded: the GPU may still be drawing it.
        const std::pair<Resource*, std::uint64_t> stamps[] = {
            {&oldestTexture, 2}, {&olderMesh, 3}, {&oldTexture, 4}, {&oldMesh, 5}, {&recentMesh, 9},
            {&dynamicMesh, 1}, {&streamingMesh, 1}, {&target, 1}, {&atlas, 1}};
        for (const auto& [resource, stamp] : stamps) {
            resource->setLastUsedFrame(stamp);
        }

        // Just below the high mark nothing goes, however far above the low mark.
        const std::uint64_t used = budget.getUsed();
        budget.evict(used + 1, 0);
        EXPECT_EQ(budget.getUsed(), used);

        // The oldest two bring usage to the low mark; eviction stops there.
        budget.evict(used, used - sizes[&oldestTexture] - sizes[&olderMesh]);
        EXPECT_FALSE(oldestTexture.isBuilt());
        EXPECT_FALSE(olderMesh.isBuilt());
        EXPECT_TRUE(oldTexture.isBuilt());
        EXPECT_TRUE(oldMesh.isBuilt());
        EXPECT_EQ(budget.getUsed(), used - sizes[&oldestTexture] - sizes[&olderMesh]);

        // Not enough candidates for the low mark: all of them go, and only they.
        budget.evict(0, 0);
        EXPECT_FALSE(oldTexture.isBuilt());
        EXPECT_FALSE(oldMesh.isBuilt());
        for (Resource* kept : std::initializer_list<Resource*>{&recentMesh, &dynamicMesh, &streamingMesh, &target, &atlas}) {
            EXPECT_TRUE(kept->isBuilt()) << kept->getName();
        }
        EXPECT_GT(budget.getUsed(), 0u);

        // Drawn again, an evicted mesh is built again from its data and counts again.
        const std::uint64_t before = budget.getUsed();
        olderMesh.markUsed();
        EXPECT_TRUE(olderMesh.isBuilt());
        EXPECT_EQ(budget.getUsed(), before + sizes[&olderMesh]);

        // The frame's step evicts from 80 % of the limit only while enabled.
        budget.setLimit(budget.getUsed() * 5 / 4);
        budget.setEnabled(false);
        budget.evictForFrame();
        EXPECT_TRUE(olderMesh.isBuilt());
        budget.setEnabled(true);
        budget.evictForFrame();
        EXPECT_FALSE(olderMesh.isBuilt());
    }
    harness.destroyVideo();
    EXPECT_EQ(harness.getValidationReports(), std::vector<std::string>());
}

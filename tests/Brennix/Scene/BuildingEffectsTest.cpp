#include "Brennix/Scene/BuildingEffects.h"

#include "Brennix/Scene/Effect/ReclaimUnit.h"
#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Exception.h"

#include "Brennix/Scene/Unit/UnitSceneFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class BuildingEffectMarks : public testing::Test, public brennix::test::UnitSceneFixture {
protected:
    void SetUp() override
    {
        showUnits();
        group = getWorld().getBuildingGroupManager().add(
            std::make_unique<brennix::world::BuildingGroup>(getWorld(), player));
        effects = std::make_unique<brennix::scene::BuildingEffects>(*unitScene);
    }

    void TearDown() override { effects.reset(); }

    brennix::world::action::Action& giveGroup(const std::string& xml)
    {
        const auto tree = brennix::test::parseXML(xml);
        std::unique_ptr<brennix::world::action::Action> made = getWorld().getActionFactory().create(*tree.begin());
        made->setActor(group);
        return *getWorld().getActionManager().add(std::move(made));
    }

    void execute(brennix::world::action::Action& action, brennix::world::Tile* target) const
    {
        getWorld().getBuildingGroupManager().getListeners().send(
            brennix::world::BuildingGroupOrderExecutedMessage(*group, brennix::world::Order(action, target), getWorld()));
    }

    ferun::test::TempDirectory blueprintFolder;
    std::unique_ptr<brennix::scene::BuildingEffects> effects;
    brennix::world::BuildingGroup* group = nullptr;
};

TEST_F(BuildingEffectMarks, AReclaimMarksItsTargetTileWithSmokeAndExplosions)
{
    for (const std::string name : {"Effects/LavaSmoke", "Effects/LavaSmokeEmitter", "Effects/AcidExplosions",
                                   "Effects/AcidExplosionsEmitter"}) {
        const std::filesystem::path file = blueprintFolder.getPath() / (name + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<simpleParticleSystem/>\n";
    }
    componentScene.getBlueprintManager().addDirectory(blueprintFolder.getPath());
    componentScene.getBlueprintManager().loadUnloaded(1);
    brennix::world::Tile& target = map.tile(2, 1);
    brennix::world::action::Action& reclaim = giveGroup("<reclaimUnit/>");
    const std::size_t waiting = componentScene.getDeletionQueueSize();
    execute(reclaim, &target);
    // Both systems on the tile's top layer, owned by the mark on the scene's deletion list.
    ASSERT_EQ(unitScene->placed.size(), 2u);
    for (const auto& placement : unitScene->placed) {
        EXPECT_EQ(placement.tile, target.getID());
        EXPECT_EQ(placement.layer, 3);
    }
    EXPECT_NE(dynamic_cast<ferun::scene::SimpleParticleSystem*>(unitScene->placed[0].component), nullptr);
    EXPECT_NE(dynamic_cast<ferun::scene::AnimatedParticleSystem*>(unitScene->placed[1].component), nullptr);
    EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);

    // Without a target the reclaim cannot be shown.
    try {
        execute(reclaim, nullptr);
        ADD_FAILURE() << "no throw";
    } catch (const ferun::core::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("targetTile"), std::string::npos) << error.what();
    }
    // Any other order of the buildings shows nothing.
    unitScene->placed.clear();
    execute(giveGroup("<rushProduction/>"), &target);
    EXPECT_TRUE(unitScene->placed.empty());
    EXPECT_EQ(componentScene.getDeletionQueueSize(), waiting + 1);
}

} // namespace

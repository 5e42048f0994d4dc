#include "Brennix/Scene/Unit/GameUnitScene.h"

#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Ferun/Scene/ShadowMap.h"

#include "Support/GameSceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A generated game: the scene's build makes one group per world unit through the world's
// announcements, hung in layer 0 of the scene tile under it (layer 1 for units that cannot move)
// with one member per squad member; frames run the members on the update workers; a second build makes
// the groups anew instead of finding them taken.
TEST(GameUnitSceneTest, AGeneratedGameShowsEveryUnitOnItsTile)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        harness.build();
        std::size_t units = 0;
        for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
            if (unit == nullptr) {
                continue;
            }
            ++units;
            const brennix::scene::unit::UnitGroup& group = scene.getUnitGroupManager().get(unit->getID());
            EXPECT_EQ(group.getMembers().size(), static_cast<std::size_t>(std::ceil(unit->getGroupSizeMax())));
            // The group hangs on the tile under its members' centre (a squad scattered by its
            // type's randomisation may stand across the tile's border, or off the map's edge, where
            // it keeps no tile).
            EXPECT_EQ(group.getTile(), world.getTileManager().getTileAt(group.getCenter()));
            if (group.getTile() == nullptr) {
                continue;
            }
            EXPECT_EQ(group.getTile(), world.getTileManager().getTileAt(group.getCenter()));
            const brennix::scene::Tile& tile = scene.getTiles().get(group.getTile()->getID());
            EXPECT_EQ(group.getParent(), &tile.getLayer(unit->isImmobile() ? 1 : 0)) << unit->getName();
        }
        EXPECT_GT(units, 0u);
        for (int frame = 0; frame < 5; ++frame) {
            scene.update(0.05);
        }
    }
}

} // namespace

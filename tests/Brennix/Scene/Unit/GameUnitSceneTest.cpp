#include "Brennix/Scene/Unit/GameUnitScene.h"

#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/Scene/Unit/UnitGroup.h"
#include "Brennix/Scene/Unit/UnitGroupManager.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Portrait.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ShadowMap.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Video/PrimaryCommandBuffer.h"
#include "Ferun/Video/Renderer.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/TextureManager.h"
#include "Ferun/Video/PNG.h"

#include "Support/GameSceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// Pixels of two frames of one size whose colour differs by more than the tolerance in a channel.
std::size_t countDiffering(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance)
{
    std::size_t count = 0;
    for (std::size_t index = 0; index + 3 < a.size() && index + 3 < b.size(); index += 4) {
        bool differs = false;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            differs = differs || std::abs(int(a[index + channel]) - int(b[index + channel])) > tolerance;
        }
        count += differs ? 1 : 0;
    }
    return count;
}

// The units of a generated game around the controlled player's start, drawn on the software
// driver with the validation layer on: the frame matches the golden image but for rounding and
// a few pixels (BRENNIX_WRITE_GOLDEN=1 writes the image anew), and the units are in it: hiding
// their groups changes the frame where they stand.
TEST(GameUnitSceneTest, UnitsAroundTheStartMatchTheirGoldenImage)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    harness.build();
    scene.getCameraManager().setTargetZoom(0.3);
    scene.getCameraManager().focusStartTile();
    for (int frame = 0; frame < 40; ++frame) {
        scene.update(0.05);
    }
    // The members stand in their rest pose: the frame does not depend on when an idle clip began.
    std::vector<brennix::scene::unit::UnitGroup*> groups;
    for (brennix::world::Unit* unit : world.getUnitManager().getAll()) {
        if (unit != nullptr) {
            groups.push_back(&scene.getUnitGroupManager().get(unit->getID()));
            for (const auto& member : groups.back()->getMembers()) {
                member->clearAnimations();
            }
        }
    }
    const std::vector<std::uint8_t> shown = harness.drawFrame();
    ASSERT_EQ(shown.size(), 320u * 240u * 4u);

    const std::filesystem::path golden = std::filesystem::path(UNIT_TEST_DATA) / "UnitsAroundTheStart.png";
    const char* write = std::getenv("BRENNIX_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        ASSERT_TRUE(ferun::video::PNG::write(golden, shown, ferun::core::Vector(320, 240, 0, 1), 32));
    } else {
        std::vector<std::uint8_t> expected;
        ferun::core::Vector size;
        std::uint32_t bits = 0;
        ASSERT_TRUE(ferun::video::PNG::read(golden, expected, size, bits)) << golden;
        ASSERT_EQ(expected.size(), shown.size());
        // Software rasterisers may round a channel or an edge differently.
        EXPECT_LE(countDiffering(shown, expected, 12), shown.size() / 4 / 200);
    }

    for (brennix::scene::unit::UnitGroup* group : groups) {
        group->setVisible(false);
    }
    const std::vector<std::uint8_t> hidden = harness.drawFrame();
    EXPECT_GT(countDiffering(shown, hidden, 12), 200u);
    EXPECT_TRUE(harness.getVideo().getValidationReports().empty());
}

// The scene units' view test follows the map camera: the tile it looks at is in view and the
// tile farthest from it is not, until the camera looks there.
TEST(GameUnitSceneTest, TilesAreInViewWhileTheCameraLooksAtThem)
{
    brennix::test::GameSceneHarness harness;
    brennix::scene::Scene& scene = harness.get();
    brennix::world::World& world = harness.getWorld();
    harness.build();
    brennix::scene::unit::GameUnitScene view(scene);
    const auto look = [&scene](const brennix::world::Tile& tile) {
        scene.getCameraManager().moveTo(tile.getPosition(), 0.0);
        for (int frame = 0; frame < 3; ++frame) {
            scene.update(0.05);
        }
        return scene.getCameraManager().getLookAt();
    };
    const brennix::world::Tile& start = *world.getControlledPlayer().getStartTile();
    const ferun::core::Vector lookAt = look(start);
    const brennix::world::Tile* far = nullptr;
    float farthest = 0.0f;
    for (brennix::world::Tile* tile : world.getTileManager().getAll()) {
        const float distance = tile == nullptr ? 0.0f : (tile->getPosition() - lookAt).getLength();
        if (distance > farthest) {
            farthest = distance;
            far = tile;
        }
    }
    ASSERT_NE(far, nullptr);
    const brennix::world::Tile* under = world.getTileManager().getTileAt(lookAt);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(view.isTileInView(*under));
    EXPECT_FALSE(view.isTileInView(*far));
    const ferun::core::Vector farLookAt = look(*far);
    EXPECT_TRUE(view.isTileInView(*world.getTileManager().getTileAt(farLookAt)));
    EXPECT_TRUE(view.isTileInView(*far));
    EXPECT_FALSE(view.isTileInView(*under));
}

} // namespace

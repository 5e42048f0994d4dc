#include "Brennix/Scene/CameraManager.h"
#include "Brennix/Scene/Effect/GroundExplosionsEmitter.h"
#include "Brennix/Scene/Feature/Animals.h"
#include "Brennix/Scene/Feature/Bedrock.h"
#include "Brennix/Scene/Feature/Buildings.h"
#include "Brennix/Scene/Feature/ClusterMines.h"
#include "Brennix/Scene/Feature/Effect.h"
#include "Brennix/Scene/Feature/GroundDecal.h"
#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/HegemonRuin.h"
#include "Brennix/Scene/Feature/Flow.h"
#include "Brennix/Scene/Feature/MaskedGroundDecal.h"
#include "Brennix/Scene/Feature/OssurnTomb.h"
#include "Brennix/Scene/Feature/Outpost.h"
#include "Brennix/Scene/Feature/River.h"
#include "Brennix/Scene/Feature/Rocks.h"
#include "Brennix/Scene/Feature/SimpleModel.h"
#include "Brennix/Scene/Feature/SmokeScreen.h"
#include "Brennix/Scene/Feature/StasimorDome.h"
#include "Brennix/Scene/Feature/Vegetation.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/PostEffect/FogOfWar.h"
#include "Brennix/Scene/PostEffect/PostEffects.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/Scene/Walls.h"
#include "Brennix/Scene/WallsManager.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingListener.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityListener.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Model/RiverModel.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Ferun/Audio/Audio.h"
#include "Ferun/Audio/CachedSoundManager.h"
#include "Ferun/Audio/Mixer.h"
#include "Ferun/Audio/Source.h"
#include "Ferun/Core/MersenneTwister.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Video.h"
#include "Ferun/Scene/AnimatedParticleSystem.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ParticleSystem.h"
#include "Ferun/Scene/SimpleParticleSystem.h"
#include "Ferun/Video/Buffer.h"
#include "Ferun/Core/UpdateQueue.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/PipelineManager.h"
#include "Ferun/Video/PNG.h"

#include "Support/GameSceneHarness.h"
#include "Support/LogCapture.h"
#include "Support/LogWarnings.h"

#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>
#include <vector>

using brennix::test::GameSceneHarness;
using ferun::core::Vector;
namespace feature = brennix::scene::feature;
namespace world = brennix::world;

namespace {

// One generated game, begun as after the load screen (the players see around their units),
// shown by one scene: the suite's tests look at its features and put back what they change.
class FeatureSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Sounds play on OpenAL's null output, a missing one as the game's fallback: what a
        // feature plays can be counted.
        audio = brennix::test::makeNullAudio({"Effect"});
        if (audio) {
            boost::property_tree::ptree fallback;
            fallback.put_value("Interface/Press");
            audio->getCachedSoundManager().deserializeNode(ferun::core::Serializable::Node("fallback", fallback));
        }
        shared = std::make_unique<GameSceneHarness>(5, 0, audio.get());
        world::World& gameWorld = shared->getWorld();
        gameWorld.setGameLoaded(true);
        for (world::Player* player : gameWorld.getPlayerManager().getAll()) {
            player->updateVisibility();
        }
        shared->build();
    }
    static void TearDownTestSuite()
    {
        shared.reset();
        audio.reset();
    }

    static brennix::scene::Scene& scene() { return shared->get(); }

    // The sounds playing now; 0 without the null output.
    static std::size_t playingSounds()
    {
        std::size_t count = 0;
        if (audio) {
            for (ferun::audio::Source* source : audio->getMixer().getCachedSources()) {
                count += source != nullptr && source->isPlaying() ? 1 : 0;
            }
        }
        return count;
    }
    static world::World& gameWorld() { return shared->getWorld(); }
    static feature::FeatureManager& features() { return scene().getFeatureManager(); }

    // The constructed buildings on a tile.
    static std::vector<world::Building*> constructedOn(const world::Tile& tile)
    {
        std::vector<world::Building*> standing;
        for (world::Building* building : tile.getBuildings()) {
            if (building->isConstructed()) {
                standing.push_back(building);
            }
        }
        return standing;
    }
    // Takes the buildings down or puts them up, and tells the scene as the world does.
    static void setConstructed(const std::vector<world::Building*>& buildings, bool value)
    {
        for (world::Building* building : buildings) {
            building->setConstructed(value);
        }
        gameWorld().getBuildingManager().getListeners().send(world::BuildingConstructedMessage(*buildings.front(), gameWorld()));
    }

    // The scene features of one class, by world feature.
    template <class Kind>
    static std::vector<Kind*> all()
    {
        std::vector<Kind*> found;
        for (feature::Feature* each : features().getAll()) {
            if (auto* kind = dynamic_cast<Kind*>(each)) {
                found.push_back(kind);
            }
        }
        return found;
    }

    static std::unique_ptr<ferun::audio::Audio> audio;
    static std::unique_ptr<GameSceneHarness> shared;
};

std::unique_ptr<ferun::audio::Audio> FeatureSceneTest::audio;
std::unique_ptr<GameSceneHarness> FeatureSceneTest::shared;

// Pixels of two frames within the square of the radius around a screen point whose colour
// differs by more than the tolerance in a channel, and the mean blue-over-red of the first frame
// there.
struct RegionDifference {
    std::size_t differing = 0;
    double blueOverRed = 0;
};

RegionDifference compareRegion(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int x, int y,
                               int radius)
{
    RegionDifference result;
    std::size_t count = 0;
    for (int row = std::max(0, y - radius); row < std::min(240, y + radius); ++row) {
        for (int column = std::max(0, x - radius); column < std::min(320, x + radius); ++column) {
            const std::size_t index = 4 * (std::size_t(row) * 320 + std::size_t(column));
            bool differs = false;
            for (std::size_t channel = 0; channel < 3; ++channel) {
                differs = differs || std::abs(int(a[index + channel]) - int(b[index + channel])) > 16;
            }
            result.differing += differs ? 1 : 0;
            result.blueOverRed += int(a[index + 2]) - int(a[index]);
            ++count;
        }
    }
    result.blueOverRed /= std::max<std::size_t>(count, 1);
    return result;
}

} // namespace

// Building the scene of a game makes one scene feature per world feature whose type has a
// model, of the class its model's kind names, hung in layer 1 of its tile's scene node; types
// without a model (the ground, deposits) get none. The announcement of a loaded game plays no
// construction effect: nothing waits on the deletion list and no city block puts up dust.
TEST_F(FeatureSceneTest, EveryFeatureWithAModelStandsOnItsTile)
{
    const std::map<world::FeatureCategory, const std::type_info*> kinds = {
        {world::FeatureCategory::Forest, &typeid(feature::Vegetation)},
        {world::FeatureCategory::Brush, &typeid(feature::Vegetation)},
        {world::FeatureCategory::River, &typeid(feature::River)},
        {world::FeatureCategory::Rocks, &typeid(feature::Rocks)},
        {world::FeatureCategory::Building, &typeid(feature::Buildings)},
        {world::FeatureCategory::Outpost, &typeid(feature::Outpost)},
        {world::FeatureCategory::OssurnTomb, &typeid(feature::OssurnTomb)},
    };
    std::map<world::FeatureCategory, std::size_t> counts;
    std::size_t withoutModel = 0;
    for (world::Feature* worldFeature : gameWorld().getFeatureManager().getEntities()) {
        if (worldFeature == nullptr) {
            continue;
        }
        const feature::Feature* shown = features().find(worldFeature->getID());
        if (worldFeature->getType().getModel() == nullptr) {
            EXPECT_EQ(shown, nullptr) << worldFeature->getType().getName();
            ++withoutModel;
            continue;
        }
        ASSERT_NE(shown, nullptr) << worldFeature->getType().getName();
        EXPECT_EQ(&shown->getWorldFeature(), worldFeature);
        const auto kind = kinds.find(worldFeature->getType().getCategory());
        if (kind != kinds.end()) {
            EXPECT_EQ(typeid(*shown), *kind->second) << worldFeature->getType().getName();
            ++counts[kind->first];
        }
        const brennix::scene::Tile& tile = scene().getTiles().get(worldFeature->getTile().getID());
        EXPECT_EQ(const_cast<feature::Feature*>(shown)->getComponent()->getParent(), &tile.getLayer(1));
    }
    EXPECT_GT(withoutModel, 0u);
    for (const world::FeatureCategory category :
         {world::FeatureCategory::Forest, world::FeatureCategory::River, world::FeatureCategory::Rocks,
          world::FeatureCategory::Building}) {
        EXPECT_GT(counts[category], 0u) << static_cast<int>(category);
    }
    EXPECT_EQ(scene().getDeletionQueueSize(), 0u);
    for (const feature::Buildings* buildings : all<feature::Buildings>()) {
        // The block field holds its model and its ground mask and no dust.
        EXPECT_EQ(buildings->getChildren().size(), 2u);
        EXPECT_EQ(buildings->getModel().getChildren().size(), 0u);
    }
}

// The map of a generated game drawn on the software driver: where forests, rocks, rivers and
// cities stand the picture changes when the scene's features are hidden, and a river tile's
// region turns bluer with its water.
TEST_F(FeatureSceneTest, AGeneratedMapShowsForestsRocksRiversAndCities)
{
    struct Sample {
        const char* kind;
        world::FeatureCategory category;
        std::size_t regions = 0;
        std::size_t changed = 0;
        double bluer = 0;
    };
    std::vector<Sample> samples = {{"forest", world::FeatureCategory::Forest},
                                   {"rocks", world::FeatureCategory::Rocks},
                                   {"river", world::FeatureCategory::River},
                                   {"city", world::FeatureCategory::Building}};
    brennix::scene::CameraManager& camera = scene().getCameraManager();
    camera.setTargetZoom(0.2);
    // The player knows and sees the whole map, so that no fog lies over what is compared, and the
    // weather's particles, which move differently on every run, stay out of the pictures.
    shared->exploreAroundStart(1000, 1000);
    scene().getPostEffects().getFogOfWar().update(1.0);
    shared->hideWeather();
    // Each kind in view in its turn: the camera over one of its tiles, the tiles around shown.
    for (Sample& sample : samples) {
        std::vector<const world::Feature*> placed;
        for (const world::Feature* worldFeature : gameWorld().getFeatureManager().getEntities()) {
            if (worldFeature != nullptr && worldFeature->getType().getCategory() == sample.category &&
                features().find(worldFeature->getID()) != nullptr) {
                placed.push_back(worldFeature);
            }
        }
        ASSERT_FALSE(placed.empty()) << sample.kind;
        // One of each kind, from the middle of the map's list.
        {
            const world::Tile& tile = placed[placed.size() / 2]->getTile();
            camera.moveTo(tile.getPosition(), 0);
            for (int frame = 0; frame < 3; ++frame) {
                scene().update(0.05);
            }
            // The culling hides what the player has not explored: here the tiles around are
            // shown as a player who knows them sees them.
            for (brennix::scene::Tile* sceneTile : scene().getTiles().getAll()) {
                const Vector& position = sceneTile->getWorldTile().getPosition();
                sceneTile->setVisible(std::abs(position.x - tile.getPosition().x) < 600 &&
                                      std::abs(position.y - tile.getPosition().y) < 500);
                sceneTile->getLayer(1).setVisible(true);
            }
            // A city's walls are no feature: from this height its front wall stands between the
            // camera and the blocks it rings.
            for (brennix::scene::Walls* walls : scene().getWallsManager()->getAll()) {
                if (walls != nullptr) {
                    walls->setVisible(false);
                }
            }
            shared->drawFrame();
            const std::vector<std::uint8_t> shown = shared->drawFrame();
            for (feature::Feature* each : features().getAll()) {
                if (each != nullptr) {
                    each->getComponent()->setVisible(false);
                }
            }
            const std::vector<std::uint8_t> hidden = shared->drawFrame();
            for (feature::Feature* each : features().getAll()) {
                if (each != nullptr) {
                    each->refresh();
                    each->getComponent()->setVisible(true);
                }
            }
            // On the screen: the river's tile centre, a block that stands, the first rock or plant.
            const feature::Feature& shownFeature = *features().find(placed[placed.size() / 2]->getID());
            Vector point = tile.getPosition();
            if (const auto* buildings = dynamic_cast<const feature::Buildings*>(&shownFeature)) {
                for (const auto& block : buildings->getBlocks()) {
                    if (block->level > 0) {
                        point = block->position;
                        break;
                    }
                }
            } else if (const auto* rocks = dynamic_cast<const feature::Rocks*>(&shownFeature)) {
                const std::vector<float> vertices = rocks->getVertexData();
                if (vertices.size() >= 3) {
                    point = Vector(vertices[0], vertices[1], 0, 1);
                }
            } else if (const auto* plants = dynamic_cast<const feature::Vegetation*>(&shownFeature)) {
                const std::vector<float> vertices = plants->getVertexData();
                if (vertices.size() >= feature::Vegetation::vertexSize) {
                    point = Vector(vertices[12], vertices[13], 0, 1);
                }
            }
            const Vector centre = scene().getGround().getPosition(point);
            const Vector clip = scene().getSceneCamera().getViewProjection() * centre;
            ASSERT_GT(clip.w, 0) << sample.kind;
            const int x = static_cast<int>((clip.x / clip.w + 1) * 160);
            const int y = static_cast<int>((clip.y / clip.w + 1) * 120);

            ASSERT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 240) << sample.kind << " " << x << " " << y;
            const RegionDifference withFeatures = compareRegion(shown, hidden, x, y, 12);
            const RegionDifference without = compareRegion(hidden, hidden, x, y, 12);
            ++sample.regions;
            sample.changed += withFeatures.differing > 20 ? 1 : 0;
            sample.bluer += withFeatures.blueOverRed - without.blueOverRed;
            if (const char* picture = std::getenv("BRENNIX_SCENE_PICTURE")) {
                ferun::video::PNG::write(std::string(picture) + "." + sample.kind + ".png", shown,
                                         Vector(320, 240, 0, 1), 32);
            }
        }
    }
    for (const Sample& sample : samples) {
        EXPECT_GT(sample.regions, 0u) << sample.kind;
        EXPECT_EQ(sample.changed, sample.regions) << sample.kind;
    }
    EXPECT_GT(samples[2].bluer / std::max<std::size_t>(samples[2].regions, 1), 4.0);
    for (brennix::scene::Tile* sceneTile : scene().getTiles().getAll()) {
        sceneTile->setVisible(true);
    }
    for (brennix::scene::Walls* walls : scene().getWallsManager()->getAll()) {
        if (walls != nullptr) {
            walls->setVisible(true);
        }
    }
    EXPECT_TRUE(shared->getVideo().getValidationReports().empty());
}

namespace {

// Every float a feature's layout wrote: its meshes' vertices, one after the other.
std::vector<float> layoutOf(const feature::Feature& shown)
{
    std::vector<float> floats;
    const auto append = [&floats](const ferun::video::Renderable& drawn) {
        if (drawn.getMesh() != nullptr) {
            const std::vector<float>& data = drawn.getMesh()->getVertices().getData();
            floats.insert(floats.end(), data.begin(), data.end());
        }
    };
    if (const auto* buildings = dynamic_cast<const feature::Buildings*>(&shown)) {
        append(buildings->getModel());
        append(buildings->getGroundMask());
        for (const auto& block : buildings->getBlocks()) {
            floats.push_back(static_cast<float>(block->level));
            floats.push_back(static_cast<float>(block->variant));
        }
    } else if (const auto* rocks = dynamic_cast<const feature::Rocks*>(&shown)) {
        floats = rocks->getVertexData();
    } else if (const auto* bedrock = dynamic_cast<const feature::Bedrock*>(&shown)) {
        append(bedrock->getSurface());
    } else if (const auto* ruin = dynamic_cast<const feature::HegemonRuin*>(&shown)) {
        append(ruin->getModel());
        append(ruin->getGroundMask());
    } else if (const auto* plants = dynamic_cast<const feature::Vegetation*>(&shown)) {
        floats = plants->getVertexData();
    } else if (const auto* drawn = dynamic_cast<const ferun::video::Renderable*>(&shown)) {
        append(*drawn);
    }
    return floats;
}

} // namespace

// Plants, rocks, ruins, mines, city blocks, rivers and bedrock come out the same on every
// refresh and when the scene is made anew from the world (as after loading the game), and none
// of it draws from the thread's generator, which the game's rules use. A refresh replaces the
// plants' ground emitters instead of adding to them.
TEST_F(FeatureSceneTest, LayoutsRepeatOnRefreshAndReloadAndLeaveTheThreadGenerator)
{
    // Mines are laid in play and a generated map need not hold a ruin: one of each on open land.
    world::World& played = gameWorld();
    std::vector<world::Tile*> open;
    for (world::Tile* tile : played.getTileManager().getEntities()) {
        if (tile->getCity() == nullptr && tile->getLevel() > 1 && open.size() < 2) {
            open.push_back(tile);
        }
    }
    ASSERT_EQ(open.size(), 2u);
    std::vector<world::Feature*> placed;
    for (const auto& [name, tile] : {std::pair<const char*, world::Tile*>{"ClusterMines", open[0]}, {"Ruin", open[1]}}) {
        const world::FeatureType& type = played.getFeatureTypeManager().get(name, false);
        placed.push_back(played.getFeatureManager().add(std::make_unique<world::Feature>(*tile, type, nullptr)));
        played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*placed.back(), played));
    }
    ASSERT_NE(dynamic_cast<feature::ClusterMines*>(features().find(placed[0]->getID())), nullptr);
    ASSERT_NE(dynamic_cast<feature::HegemonRuin*>(features().find(placed[1]->getID())), nullptr);

    std::map<std::uint32_t, std::vector<float>> first;
    std::map<std::uint32_t, std::size_t> emitters;
    for (feature::Feature* shown : features().getAll()) {
        if (shown != nullptr) {
            first[shown->getID()] = layoutOf(*shown);
        }
    }
    for (const feature::Vegetation* plants : all<feature::Vegetation>()) {
        if (plants->getEffect() != nullptr) {
            emitters[plants->getID()] = plants->getEffect()->getEmitters().size();
        }
    }
    ASSERT_FALSE(emitters.empty());

    ferun::core::Random::seed(1234);
    const ferun::core::MersenneTwister before = ferun::core::Random::getEngine();
    for (feature::Feature* shown : features().getAll()) {
        if (shown != nullptr) {
            shown->refresh();
        }
    }
    EXPECT_TRUE(ferun::core::Random::getEngine() == before);
    for (feature::Feature* shown : features().getAll()) {
        if (shown != nullptr) {
            EXPECT_TRUE(layoutOf(*shown) == first[shown->getID()]) << typeid(*shown).name() << " " << shown->getID();
        }
    }
    for (const feature::Vegetation* plants : all<feature::Vegetation>()) {
        if (plants->getEffect() != nullptr) {
            EXPECT_EQ(plants->getEffect()->getEmitters().size(), emitters[plants->getID()]);
            // One a place for each of the two sets.
            EXPECT_EQ(plants->getEffect()->getEmitters().size(), 18u);
        }
    }

    // As after loading: every feature made anew, in the world's order.
    features().clear();
    for (world::Feature* worldFeature : gameWorld().getFeatureManager().getEntities()) {
        if (worldFeature != nullptr) {
            features().onMessage(world::FeatureAddedMessage(*worldFeature, gameWorld()));
        }
    }
    EXPECT_TRUE(ferun::core::Random::getEngine() == before);
    std::size_t compared = 0;
    for (feature::Feature* shown : features().getAll()) {
        if (shown != nullptr) {
            EXPECT_TRUE(layoutOf(*shown) == first[shown->getID()]) << typeid(*shown).name() << " " << shown->getID();
            ++compared;
        }
    }
    EXPECT_EQ(compared, first.size());
    for (const world::Feature* added : placed) {
        EXPECT_FALSE(first[added->getID()].empty()) << added->getType().getName();
    }
    for (world::Feature* added : placed) {
        played.getFeatureManager().remove(*added);
    }
    played.getFeatureManager().update(0);
    // The world is live here: the blocks went up with their dust.
    scene().clearDeletionQueue();
}

// A tile's plants and rocks keep their places alone: refreshed, their mesh holds no vertex
// list; built, its GPU buffer holds exactly the vertices they write, and the list is freed
// again; the budget may release the buffer, which the next use writes again.
TEST_F(FeatureSceneTest, PlantsAndRocksKeepNoVertexListBesideTheirBuffers)
{
    const auto check = [](feature::Feature& shown, ferun::video::Mesh& mesh, const auto& write) {
        shown.refresh();
        EXPECT_FALSE(mesh.isBuilt());
        EXPECT_EQ(mesh.getVertices().getData().capacity(), 0u);
        const std::vector<float> written = write();
        for (const bool released : {false, true}) {
            if (released) {
                // As the budget releases what has not been drawn for a while.
                EXPECT_TRUE(mesh.isEvictionCandidate());
                mesh.release();
                EXPECT_FALSE(mesh.getVertices().getCurrentBuffer().isBuilt());
            }
            mesh.markUsed();
            ASSERT_TRUE(mesh.isBuilt());
            EXPECT_EQ(mesh.getVertices().getData().capacity(), 0u);
            EXPECT_EQ(std::size_t(mesh.getVertices().getBuiltCount()) * mesh.getVertices().getLayout().getSize(),
                      written.size());
            const ferun::video::Buffer& buffer = mesh.getVertices().getCurrentBuffer();
            ASSERT_NE(buffer.getMappedData(), nullptr);
            ASSERT_GE(buffer.getSize(), written.size() * sizeof(float));
            EXPECT_EQ(std::memcmp(buffer.getMappedData(), written.data(), written.size() * sizeof(float)), 0);
        }
    };
    std::size_t checked = 0;
    for (feature::Vegetation* plants : all<feature::Vegetation>()) {
        if (plants->getVertexCount() != 0 && checked < 3) {
            ++checked;
            check(*plants, *plants->getMesh(), [plants] { return plants->getVertexData(); });
            EXPECT_EQ(plants->getMesh()->getVertices().getBuiltCount(), plants->getVertexCount());
        }
    }
    for (feature::Rocks* rocks : all<feature::Rocks>()) {
        if (rocks->getRockCount() != 0 && checked < 5) {
            ++checked;
            check(*rocks, *rocks->getModel().getMesh(), [rocks] { return rocks->getVertexData(); });
        }
    }
    EXPECT_EQ(checked, 5u);
}

// A city tile shows three blocks for each constructed building on it (the founding tile three
// fewer, on its outer places only, its inner places carrying ground alone) and builds them up
// with its population; any constructed building of the city refreshes all its tiles. Blocks
// keep their place and variant, and in play each block going up raises its dust.
TEST_F(FeatureSceneTest, CityBlocksFollowConstructedBuildingsAndPopulation)
{
    const auto target = [](const world::Tile& tile) {
        std::uint32_t constructed = 0;
        for (const world::Building* building : tile.getBuildings()) {
            constructed += building->isConstructed() ? 1 : 0;
        }
        const std::uint32_t blocks = std::min<std::uint32_t>(3 * constructed, 9);
        return &tile.getCity()->getTile() == &tile ? (blocks > 3 ? blocks - 3 : 0) : blocks;
    };
    std::size_t cityTiles = 0;
    for (world::City* city : gameWorld().getCityManager().getEntities()) {
        if (city == nullptr || city->getFaction().getName() != "Alpha") {
            continue;
        }
        world::Tile& home = city->getTile();
        auto& buildings = dynamic_cast<feature::Buildings&>(features().get(home.getCityFeature()->getID()));
        const auto check = [&](const char* when) {
            EXPECT_EQ(buildings.getBlockCount(), target(home)) << when;
            std::uint32_t levels = 0;
            for (const auto& block : buildings.getBlocks()) {
                EXPECT_TRUE(block->slot >= 3 || block->level == 0) << when << " slot " << block->slot;
                levels += block->level > 0 ? block->level - 1 : 0;
            }
            const std::uint32_t population = city->getResources().getPopulation();
            const auto density = static_cast<std::uint32_t>(std::lround(population / 3.0 * buildings.getBlockCount() / 9.0));
            EXPECT_EQ(levels, std::min(density, 2 * buildings.getBlockCount())) << when;
            EXPECT_EQ(buildings.getExtraLevels(), levels) << when;
            // The inner places' ground is laid whether blocks stand or not.
            EXPECT_FALSE(buildings.getGroundMask().getMesh()->getVertices().getData().empty()) << when;
        };
        check("after the build");
        ++cityTiles;

        // The founding tile's buildings taken down and put up again: its three outer blocks go
        // and come back, each with its dust, then grow with the population; the variants stay.
        const std::vector<world::Building*> standing = constructedOn(home);
        if (standing.size() < 2) {
            continue;
        }
        std::vector<std::uint32_t> variants;
        for (const auto& block : buildings.getBlocks()) {
            variants.push_back(block->variant);
        }
        const auto constructed = [&](bool value) { setConstructed(standing, value); };
        constructed(false);
        check("its buildings taken down");
        EXPECT_EQ(buildings.getBlockCount(), 0u);
        const std::size_t dust = buildings.getModel().getChildren().size();
        constructed(true);
        check("its buildings put up");
        EXPECT_EQ(buildings.getModel().getChildren().size(), dust + buildings.getBlockCount());
        const std::uint32_t population = city->getResources().getPopulation();
        city->getResources().setPopulation(27);
        gameWorld().getCityManager().getListeners().send(world::CityPopulationChangedMessage(*city, gameWorld()));
        check("a grown population");
        EXPECT_GT(buildings.getExtraLevels(), 0u);
        city->getResources().setPopulation(population);
        gameWorld().getCityManager().getListeners().send(world::CityPopulationChangedMessage(*city, gameWorld()));
        check("back as it was");
        for (std::size_t slot = 0; slot < variants.size(); ++slot) {
            EXPECT_EQ(buildings.getBlocks()[slot]->variant, variants[slot]);
        }
    }
    EXPECT_GT(cityTiles, 0u);
    scene().clearDeletionQueue();
}

// Blocks going up in sight play their faction's construction sound; a faction that names none
// (the data leave it out) goes up silently, without looking up a sound of no name.
TEST_F(FeatureSceneTest, BlocksGoingUpPlayTheirFactionsConstructionSoundIfItHasOne)
{
    if (!audio) {
        GTEST_SKIP() << "no audio output";
    }
    world::Player& controlled = gameWorld().getControlledPlayer();
    std::set<bool> kinds;
    for (world::City* city : gameWorld().getCityManager().getEntities()) {
        if (city == nullptr) {
            continue;
        }
        world::Tile& home = city->getTile();
        const std::vector<world::Building*> standing = constructedOn(home);
        if (standing.size() < 2) {
            continue;
        }
        const bool sounds = !city->getFaction().getConstructSound().empty();
        SCOPED_TRACE(city->getFaction().getName());
        kinds.insert(sounds);
        const bool seen = controlled.isVisible(home);
        controlled.setVisible(home, true);
        setConstructed(standing, false);
        const std::size_t quiet = playingSounds();
        ferun::test::LogCapture log;
        setConstructed(standing, true);
        EXPECT_EQ(playingSounds(), quiet + (sounds ? 1 : 0));
        EXPECT_EQ(ferun::test::getWarnings(log), std::vector<std::string>());
        controlled.setVisible(home, seen);
    }
    EXPECT_EQ(kinds, (std::set<bool>{false, true}));
    scene().clearDeletionQueue();
}

// In play a feature comes with its effect and goes with its removal effect: bedrock raises
// dust, then fades for a second on the deletion list while a new feature may take its id;
// a tomb lays its strips of mist and goes at once; plants sink for a second; rocks go at once. While the world is not live (cleared, loading)
// a removed feature goes at once without effects.
TEST_F(FeatureSceneTest, FeaturesAddedAndRemovedInPlayShowTheirEffects)
{
    world::World& played = gameWorld();
    const world::FeatureType& bedrockType = played.getFeatureTypeManager().get("Bedrock", false);
    world::Tile* open = nullptr;
    for (world::Tile* tile : played.getTileManager().getEntities()) {
        if (tile->getCity() == nullptr && tile->getFeatureByCategory(world::FeatureCategory::Bedrock) == nullptr &&
            tile->getLevel() > 1) {
            open = tile;
            break;
        }
    }
    ASSERT_NE(open, nullptr);
    const std::size_t waiting = scene().getDeletionQueueSize();
    world::Feature* added = played.getFeatureManager().add(std::make_unique<world::Feature>(*open, bedrockType, nullptr));
    played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*added, played));
    auto* bedrock = dynamic_cast<feature::Bedrock*>(features().find(added->getID()));
    ASSERT_NE(bedrock, nullptr);
    EXPECT_EQ(scene().getDeletionQueueSize(), waiting + 1) << "the dust";
    EXPECT_FALSE(bedrock->getSurface().getMesh()->getVertices().getData().empty());

    const std::uint32_t id = added->getID();
    played.getFeatureManager().remove(*added);
    played.getFeatureManager().update(0);
    EXPECT_EQ(features().find(id), nullptr);
    EXPECT_EQ(scene().getDeletionQueueSize(), waiting + 3) << "the dust, the fading bedrock and its dust";
    EXPECT_NE(bedrock->getParent(), nullptr);
    scene().update(0.5);
    EXPECT_NEAR(bedrock->getSurface().getColor().w, 0.5f, 1e-4f);
    scene().update(0.6);
    EXPECT_LE(scene().getDeletionQueueSize(), waiting + 2) << "the bedrock is gone";

    // A tomb placed in play: its blueprint's three strips of mist over its own ground.
    const world::FeatureType& tombType = played.getFeatureTypeManager().get("OssurnTomb", false);
    world::Feature* tombFeature = played.getFeatureManager().add(std::make_unique<world::Feature>(*open, tombType, nullptr));
    played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*tombFeature, played));
    const auto* tomb = dynamic_cast<const feature::OssurnTomb*>(features().find(tombFeature->getID()));
    ASSERT_NE(tomb, nullptr);
    ASSERT_EQ(tomb->getEffect().getEmitters().size(), 3u);
    EXPECT_NE(tomb->getGroundDecal(), nullptr);
    // The third strip, a quarter turn about the upright axis, runs across the tomb along x: its
    // own turn comes first, then the quarter turn about x, which leaves that direction level.
    const ferun::core::Matrix& across = tomb->getEffect().getEmitters()[2]->getRotation();
    EXPECT_NEAR(std::abs(across[4]), 1.0f, 1e-4f);
    EXPECT_NEAR(across[5], 0.0f, 1e-4f);
    EXPECT_NEAR(across[6], 0.0f, 1e-4f);
    const std::size_t beforeTomb = scene().getDeletionQueueSize();
    const std::uint32_t tombID = tombFeature->getID();
    played.getFeatureManager().remove(*tombFeature);
    played.getFeatureManager().update(0);
    EXPECT_EQ(features().find(tombID), nullptr);
    EXPECT_EQ(scene().getDeletionQueueSize(), beforeTomb);

    // Mines cleared in play go off all over their tile, each blast standing on the ground at the
    // height its emitter's volume gives it above the ground.
    const world::FeatureType& minesType = played.getFeatureTypeManager().get("ClusterMines", false);
    world::Feature* mines = played.getFeatureManager().add(std::make_unique<world::Feature>(*open, minesType, nullptr));
    played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*mines, played));
    ferun::scene::Container& effects = scene().getTiles().get(open->getID()).getLayer(3);
    const std::size_t shownBefore = effects.getChildren().size();
    played.getFeatureManager().remove(*mines);
    played.getFeatureManager().update(0);
    ASSERT_EQ(effects.getChildren().size(), shownBefore + 1);
    auto& blasts = dynamic_cast<ferun::scene::AnimatedParticleSystem&>(*effects.getChildren().back());
    ASSERT_EQ(blasts.getEmitters().size(), 1u);
    EXPECT_NE(dynamic_cast<const brennix::scene::effect::GroundExplosionsEmitter*>(blasts.getEmitters().front().get()),
              nullptr);
    EXPECT_FALSE(blasts.getUpdateQueues().empty()) << "the blasts run with the frames";
    std::size_t seen = 0;
    double height = 0.0;
    float reach = 0.0f;
    const ferun::core::Vector& centre = open->getPosition();
    for (int frame = 0; frame < 10; ++frame) {
        scene().update(0.05);
        // Those of this frame, which have drifted at most a unit since over the slope.
        for (const ferun::scene::Particle& blast : blasts.getParticles()) {
            if (blast.age > 0.05f) {
                continue;
            }
            const float above = blast.position.z - scene().getGround().getHeight(blast.position);
            EXPECT_GT(above, -3.0f);
            EXPECT_LT(above, 30.0f);
            height += above;
            reach = std::max(reach, std::hypot(blast.position.x - centre.x, blast.position.y - centre.y));
            ++seen;
        }
    }
    ASSERT_GT(seen, 0u);
    // Up to 96 from the centre at 5 to 15 degrees above the level: about 9 above the ground.
    EXPECT_GT(height / static_cast<double>(seen), 3.0);
    EXPECT_GT(reach, 48.0f) << "the blasts spread over the tile";

    // Plants sink, rocks go at once.
    feature::Vegetation* plants = all<feature::Vegetation>().front();
    feature::Rocks* rocks = all<feature::Rocks>().front();
    const float ground = plants->getPosition().z;
    const std::size_t beforePlants = scene().getDeletionQueueSize();
    played.getFeatureManager().remove(const_cast<world::Feature&>(plants->getWorldFeature()));
    played.getFeatureManager().remove(const_cast<world::Feature&>(rocks->getWorldFeature()));
    played.getFeatureManager().update(0);
    EXPECT_EQ(scene().getDeletionQueueSize(), beforePlants + 2) << "the sinking plants and their dust";
    scene().update(0.5);
    EXPECT_NEAR(plants->getPosition().z, ground - 32.0f, 1e-3f);
    EXPECT_FALSE(plants->isDeletable());

    // Not live: at once.
    played.setGameLoaded(false);
    feature::Vegetation* more = all<feature::Vegetation>().back();
    const std::size_t beforeQuiet = scene().getDeletionQueueSize();
    played.getFeatureManager().remove(const_cast<world::Feature&>(more->getWorldFeature()));
    played.getFeatureManager().update(0);
    EXPECT_EQ(scene().getDeletionQueueSize(), beforeQuiet);
    played.setGameLoaded(true);
    scene().clearDeletionQueue();
}

// An outpost held by the neutral player shows nothing. Taken in play by the player at this
// machine it raises its faction's models in the player's colour on its ground, with the capture's
// sound; taken by another player the models are built anew in that player's colour, silently. A
// city on its tile takes the models away and leaves the ground.
TEST_F(FeatureSceneTest, AnOwnedOutpostShowsItsOwnersModelsUntilACityStandsThere)
{
    world::World& played = gameWorld();
    world::Player& controlled = played.getControlledPlayer();
    world::Player* rival = nullptr;
    for (world::Player* player : played.getPlayerManager().getAll()) {
        if (player != &controlled && !player->isNeutral()) {
            rival = player;
            break;
        }
    }
    ASSERT_NE(rival, nullptr);
    world::Tile* open = nullptr;
    for (world::Tile* tile : played.getTileManager().getEntities()) {
        if (tile->getCity() == nullptr && tile->getOutpost() == nullptr && tile->getLevel() > 1) {
            open = tile;
            break;
        }
    }
    ASSERT_NE(open, nullptr);
    controlled.setVisible(*open, true);
    const world::FeatureType& type = played.getFeatureTypeManager().get("Outpost", false);
    world::Feature* added =
        played.getFeatureManager().add(std::make_unique<world::Feature>(*open, type, &played.getPlayerManager().getNeutral()));
    played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*added, played));
    auto* outpost = dynamic_cast<feature::Outpost*>(features().find(added->getID()));
    ASSERT_NE(outpost, nullptr);
    EXPECT_TRUE(outpost->getModels().empty());
    EXPECT_EQ(outpost->getGroundDecal(), nullptr);

    const auto expectOwnedBy = [&outpost](const world::Player& owner) {
        ASSERT_FALSE(outpost->getModels().empty());
        for (const auto& model : outpost->getModels()) {
            EXPECT_EQ(model->getColor(), owner.getColor());
            ASSERT_NE(model->getMesh(), nullptr);
            EXPECT_EQ(model->getMesh()->getName(), "Features/Outpost");
            ASSERT_NE(model->getMaterial(), nullptr);
            EXPECT_EQ(model->getMaterial()->getName(), "Buildings/" + owner.getFaction().getName() + "/Buildings");
        }
        EXPECT_NE(outpost->getGroundDecal(), nullptr);
    };
    const std::size_t quiet = playingSounds();
    added->setPlayer(&controlled);
    played.getFeatureManager().getListeners().send(world::FeatureUpdatedMessage(*added, played));
    expectOwnedBy(controlled);
    if (audio) {
        EXPECT_EQ(playingSounds(), quiet + 1) << "the capture's sound";
    }
    const std::size_t captured = playingSounds();
    added->setPlayer(rival);
    played.getFeatureManager().getListeners().send(world::FeatureUpdatedMessage(*added, played));
    expectOwnedBy(*rival);
    EXPECT_EQ(playingSounds(), captured);

    world::City city(*rival, *open);
    open->setCity(&city);
    played.getFeatureManager().getListeners().send(world::FeatureUpdatedMessage(*added, played));
    EXPECT_TRUE(outpost->getModels().empty());
    EXPECT_NE(outpost->getGroundDecal(), nullptr);
    EXPECT_EQ(outpost->getOwner(), rival);
    open->setCity(nullptr);
    played.getFeatureManager().remove(*added);
    played.getFeatureManager().update(0);
    scene().clearDeletionQueue();
}

// A pasture placed in play: one animal per "model" element of its blueprint, each repeating the
// plain idle clip and, when its own timer has run out as a clip ends, one of the two variations
// with a new wait of up to ten seconds; nothing is queued while a clip still plays.
TEST_F(FeatureSceneTest, AHerdRepeatsItsIdleClipAndNowAndThenAVariation)
{
    world::World& played = gameWorld();
    world::Tile* open = nullptr;
    for (world::Tile* tile : played.getTileManager().getEntities()) {
        if (tile->getCity() == nullptr && tile->getLevel() > 1) {
            open = tile;
            break;
        }
    }
    ASSERT_NE(open, nullptr);
    const world::FeatureType& pastureType = played.getFeatureTypeManager().get("DrolPasture", false);
    world::Feature* added = played.getFeatureManager().add(std::make_unique<world::Feature>(*open, pastureType, nullptr));
    played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*added, played));
    auto* herd = dynamic_cast<feature::Animals*>(features().find(added->getID()));
    ASSERT_NE(herd, nullptr);
    ASSERT_EQ(herd->getAnimals().size(), 3u) << "the blueprint's three animals";

    ferun::video::AnimationManager& clips = scene().getVideo().getAnimationManager();
    const ferun::video::Animation* plain = &clips.get("Features/DrolIdle0", false);
    const std::set<const ferun::video::Animation*> variations = {&clips.get("Features/DrolIdle1", false),
                                                                 &clips.get("Features/DrolIdle2", false)};
    for (const auto& animal : herd->getAnimals()) {
        EXPECT_GE(animal->getIdleTimer(), 0.0);
        EXPECT_LT(animal->getIdleTimer(), 10.0);
        animal->setIdleTimer(5.0);
        animal->clearAnimations();
        animal->update(0.0);
        ASSERT_EQ(animal->getAnimationQueue().size(), 1u);
        EXPECT_EQ(animal->getAnimationQueue().front().animation, plain);
        animal->update(0.01);
        EXPECT_EQ(animal->getAnimationQueue().size(), 1u) << "a clip still plays";

        animal->setIdleTimer(0.0);
        animal->clearAnimations();
        animal->update(0.0);
        ASSERT_EQ(animal->getAnimationQueue().size(), 1u);
        EXPECT_EQ(variations.count(animal->getAnimationQueue().front().animation), 1u);
        EXPECT_GE(animal->getIdleTimer(), 0.0);
        EXPECT_LT(animal->getIdleTimer(), 10.0);
    }
    const std::uint32_t id = added->getID();
    played.getFeatureManager().remove(*added);
    played.getFeatureManager().update(0);
    EXPECT_EQ(features().find(id), nullptr);
    scene().clearDeletionQueue();
}

// Standing features placed in play on a slope: the smoke screen and the gravity waves are their
// blueprints' particle systems, the dome its blueprint's model drawn by its own pipeline and
// turning counter-clockwise at 15 degrees a second; each stands at the ground's height averaged
// over its cross of 64 units, not the tile centre's own, and goes at once when the world removes it.
TEST_F(FeatureSceneTest, SmokeGravityWavesAndTheDomeStandOnTheAveragedGroundAndGoAtOnce)
{
    world::World& played = gameWorld();
    const brennix::scene::Ground& ground = scene().getGround();
    // Away from the map's edges, where the camera can look straight at it.
    const Vector extent = played.getMapExtent();
    world::Tile* slope = nullptr;
    for (world::Tile* tile : played.getTileManager().getEntities()) {
        const Vector& centre = tile->getPosition();
        if (tile->getCity() == nullptr && tile->getLevel() > 1 && std::abs(centre.x - extent.x / 2) < extent.x / 4 &&
            std::abs(centre.y - extent.y / 2) < extent.y / 4 &&
            std::abs(ground.getSmoothedPosition(centre, Vector(1, 0, 0, 0), 64).z - ground.getHeight(centre)) > 1.0f) {
            slope = tile;
            break;
        }
    }
    ASSERT_NE(slope, nullptr);
    const Vector averaged = ground.getSmoothedPosition(slope->getPosition(), Vector(1, 0, 0, 0), 64);
    const brennix::scene::Tile& sceneTile = scene().getTiles().get(slope->getID());
    const auto place = [&](const char* type) -> world::Feature& {
        world::Feature* added = played.getFeatureManager().add(
            std::make_unique<world::Feature>(*slope, played.getFeatureTypeManager().get(type, false), nullptr));
        played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*added, played));
        return *added;
    };
    const auto queues = [](const ferun::scene::Component& component) {
        std::vector<std::string> names;
        for (const auto& entry : component.getRenderQueues()) {
            names.push_back(entry.queue);
        }
        for (const ferun::core::UpdateQueue* queue : component.getUpdateQueues()) {
            names.push_back("update " + queue->getName());
        }
        return names;
    };
    const std::size_t waiting = scene().getDeletionQueueSize();
    const auto removeAtOnce = [&](world::Feature& added) {
        const std::uint32_t id = added.getID();
        played.getFeatureManager().remove(added);
        played.getFeatureManager().update(0);
        EXPECT_EQ(features().find(id), nullptr);
        EXPECT_EQ(scene().getDeletionQueueSize(), waiting) << "no removal effect waits";
    };

    struct Case {
        const char* type;
        const std::type_info* kind;
        std::size_t emitters;
        std::vector<std::string> queues;
    };
    for (const Case& c : {Case{"SmokeScreen", &typeid(feature::SmokeScreen), 1, {"SimpleParticleSystems", "update Parallel0"}},
                          Case{"GravityWaves", &typeid(feature::Effect), 2,
                               {"GlowingSimpleParticleSystems", "update Parallel0"}}}) {
        world::Feature& added = place(c.type);
        auto* effect = dynamic_cast<feature::ParticleFeature*>(features().find(added.getID()));
        ASSERT_NE(effect, nullptr) << c.type;
        EXPECT_EQ(typeid(*effect), *c.kind) << c.type;
        EXPECT_EQ(effect->getParent(), &sceneTile.getLayer(1)) << c.type;
        EXPECT_TRUE(effect->isVisible()) << c.type;
        EXPECT_EQ(effect->getEmitters().size(), c.emitters) << c.type;
        EXPECT_EQ(queues(*effect), c.queues) << c.type;
        EXPECT_NEAR(effect->getPosition().z, averaged.z, 1e-3f) << c.type;
        EXPECT_EQ(scene().getDeletionQueueSize(), waiting) << c.type << ": no construction effect";
        removeAtOnce(added);
    }

    world::Feature& domeFeature = place("StasimorDome");
    auto* dome = dynamic_cast<feature::StasimorDome*>(features().find(domeFeature.getID()));
    ASSERT_NE(dome, nullptr);
    EXPECT_EQ(dome->getParent(), &sceneTile.getLayer(1));
    EXPECT_EQ(dome->getMesh(), &scene().getVideo().getMeshManager().get("Features/StasimorDome", false));
    ASSERT_NE(dome->getPipeline(), nullptr);
    EXPECT_EQ(dome->getPipeline(), scene().getVideo().getPipelineManager().find("StasimorDome"));
    EXPECT_EQ(queues(*dome), (std::vector<std::string>{"IndividualFeatures", "update Parallel0"}));
    EXPECT_NEAR(dome->getPosition().z, averaged.z, 1e-3f);
    EXPECT_EQ(dome->getAngle(), 0.0f);
    // A quarter turn in six seconds, then the rest of the turn.
    for (const float seconds : {6.0f, 18.0f}) {
        const float angle = dome->getAngle() + 15.0f * seconds;
        dome->update(seconds);
        EXPECT_NEAR(dome->getAngle(), angle, 1e-3f);
        const float radians = angle * 3.14159265f / 180.0f;
        EXPECT_NEAR(dome->getRotation()[0], std::cos(radians), 1e-4f) << angle;
        EXPECT_NEAR(dome->getRotation()[1], std::sin(radians), 1e-4f) << angle;
        EXPECT_NEAR(dome->getRotation()[2], 0.0f, 1e-4f) << angle;
        EXPECT_NEAR(dome->getPosition().z, averaged.z, 1e-3f) << "it turns in place";
    }

    // Drawn on the software driver by its own pipeline: the picture over the tile changes with
    // the dome shown, and the validation layer reports nothing.
    brennix::scene::CameraManager& camera = scene().getCameraManager();
    camera.setTargetZoom(0.2);
    shared->exploreAroundStart(1000, 1000);
    scene().getPostEffects().getFogOfWar().update(1.0);
    shared->hideWeather();
    camera.moveTo(slope->getPosition(), 0);
    // The zoom eases towards its target: the camera settles before the pictures.
    for (int frame = 0; frame < 200 && (frame < 3 || camera.isZooming()); ++frame) {
        scene().update(0.05);
    }
    ASSERT_FALSE(camera.isZooming());
    for (brennix::scene::Tile* each : scene().getTiles().getAll()) {
        const Vector& position = each->getWorldTile().getPosition();
        each->setVisible(std::abs(position.x - slope->getPosition().x) < 600 &&
                         std::abs(position.y - slope->getPosition().y) < 500);
    }
    shared->drawFrame();
    const std::vector<std::uint8_t> shown = shared->drawFrame();
    dome->setVisible(false);
    const std::vector<std::uint8_t> hidden = shared->drawFrame();
    dome->setVisible(true);
    for (brennix::scene::Tile* each : scene().getTiles().getAll()) {
        each->setVisible(true);
    }
    // Half-way up the dome, in the middle of the shell as the camera sees it.
    const Vector middle = scene().getSceneCamera().getViewProjection() * Vector(averaged.x, averaged.y, averaged.z + 48, 1);
    ASSERT_GT(middle.w, 0);
    const int x = static_cast<int>((middle.x / middle.w + 1) * 160);
    const int y = static_cast<int>((middle.y / middle.w + 1) * 120);
    ASSERT_TRUE(x >= 0 && x < 320 && y >= 0 && y < 240) << x << " " << y;
    EXPECT_GT(compareRegion(shown, hidden, x, y, 24).differing, 200u);
    EXPECT_TRUE(shared->getVideo().getValidationReports().empty());
    removeAtOnce(domeFeature);
}

// A wreck, explorable, smokes over its ground patch until the world marks it explored; the
// feature update that follows hides the smoke and the wreck stays. A feature without flow draws
// in the plain queue and has no update queue.
TEST_F(FeatureSceneTest, AnUnexploredWreckSmokesUntilItIsExplored)
{
    world::World& played = gameWorld();
    world::Tile* open = nullptr;
    for (world::Tile* tile : played.getTileManager().getEntities()) {
        if (tile->getCity() == nullptr && tile->getLevel() > 1) {
            open = tile;
            break;
        }
    }
    ASSERT_NE(open, nullptr);
    world::Feature* added = played.getFeatureManager().add(
        std::make_unique<world::Feature>(*open, played.getFeatureTypeManager().get("Wreck", false), nullptr));
    played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*added, played));
    auto* wreck = dynamic_cast<feature::SimpleModel*>(features().find(added->getID()));
    ASSERT_NE(wreck, nullptr);
    EXPECT_EQ(wreck->getMesh(), &scene().getVideo().getMeshManager().get("Features/Wreck", false));
    ASSERT_FALSE(wreck->getRenderQueues().empty());
    EXPECT_EQ(wreck->getRenderQueues().front().queue, "IndividualFeatures");
    EXPECT_TRUE(wreck->getUpdateQueues().empty());
    ASSERT_NE(wreck->getGroundDecal(), nullptr);
    EXPECT_EQ(wreck->getGroundDecal()->getParent(), wreck);
    ferun::scene::SimpleParticleSystem* smoke = wreck->getExplorationEffect();
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->getParent(), wreck);
    EXPECT_EQ(smoke->getEmitters().size(), 1u);
    EXPECT_TRUE(smoke->isVisible());

    added->setExplored(10.0);
    EXPECT_TRUE(smoke->isVisible()) << "until the world says so";
    played.getFeatureManager().getListeners().send(world::FeatureUpdatedMessage(*added, played));
    EXPECT_EQ(features().find(added->getID()), wreck);
    EXPECT_FALSE(smoke->isVisible());

    // An ore field shows its mesh alone: its type is no place to explore.
    const world::FeatureType& oreType = played.getFeatureTypeManager().get("OreField", false);
    ASSERT_FALSE(oreType.isExplorable());
    world::Feature* ore = played.getFeatureManager().add(std::make_unique<world::Feature>(*open, oreType, nullptr));
    played.getFeatureManager().getListeners().send(world::FeatureAddedMessage(*ore, played));
    auto* field = dynamic_cast<feature::SimpleModel*>(features().find(ore->getID()));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getExplorationEffect(), nullptr);
    EXPECT_EQ(field->getGroundDecal(), nullptr);

    for (world::Feature* feature : {added, ore}) {
        const std::uint32_t id = feature->getID();
        played.getFeatureManager().remove(*feature);
        played.getFeatureManager().update(0);
        EXPECT_EQ(features().find(id), nullptr);
    }
    scene().clearDeletionQueue();
}

// The scene's blueprints have no fallback and the materials none either: a feature naming a
// missing one goes without it (a blueprint) or takes "Features/Missing" (a material), after one
// warning per name; meshes fall back as their manager does.
TEST_F(FeatureSceneTest, MissingNamesFallBackWithOneWarningEach)
{
    ferun::test::LogCapture log;
    EXPECT_EQ(features().findBlueprint("Effects/NoSuchEffect"), nullptr);
    EXPECT_EQ(features().findBlueprint("Effects/NoSuchEffect"), nullptr);
    EXPECT_NE(features().findBlueprint("Effects/CircularDust"), nullptr);
    ferun::video::Material* missing = features().getMaterial("Features/NoSuchMaterial");
    EXPECT_NE(missing, nullptr);
    EXPECT_EQ(features().getMaterial("Features/NoSuchMaterial"), missing);
    EXPECT_EQ(features().getMaterial("Features/Missing"), missing);
    // A mesh falls back as its manager does; a rock or mine mesh without a bounding sphere
    // measures 16 units.
    const ferun::video::Mesh& fallback = features().getMesh("Terrain/Rocks/NoSuchRock");
    EXPECT_EQ(&features().getMesh("Terrain/Rocks/NoSuchRock"), &fallback);
    ferun::video::Mesh bare(scene().getVideo(), "Bare");
    EXPECT_EQ(features().getRadius(bare), 16.0f);
    EXPECT_EQ(features().getRadius(bare), 16.0f);
    EXPECT_GT(features().getRadius(features().getMesh("Terrain/Rocks/Boulder")), 8.0f);
    EXPECT_EQ(ferun::test::getWarnings(log),
              (std::vector<std::string>{"Blueprint \"Effects/NoSuchEffect\" does not exist.",
                                        "Material \"Features/NoSuchMaterial\" does not exist.",
                                        "\"Terrain/Rocks/NoSuchRock\" does not exist. Using fallback \"QuadTexturedNormalized\".",
                                        "Bounding volume of mesh \"Bare\" does not exist."}));
}

// The river piece and its turn follow the tile's directions: the piece's -x side faces the
// inflow, its named end the outflow; and a river's footprint is its piece turned onto the tile.
TEST_F(FeatureSceneTest, RiversPickThePieceAndTurnOfTheirDirections)
{
    struct Case {
        std::int32_t in, out;
        const char* piece;
        std::int32_t turns;
    };
    const Case cases[] = {
        {0, 3, "Terrain/Rivers/RiverStraight", -3},      {2, 0, "Terrain/Rivers/RiverFarCurveUp", -1},
        {5, 4, "Terrain/Rivers/RiverNearCurveUp", 2},    {1, 3, "Terrain/Rivers/RiverFarCurveDown", -2},
        {3, 4, "Terrain/Rivers/RiverNearCurveDown", 0},  {-1, 4, "Terrain/Rivers/RiverStart", 4},
        {4, -1, "Terrain/Rivers/RiverEnd", 1},           {-1, -1, "Terrain/Rivers/RiverStart", -1},
        {3, 0, "Terrain/Rivers/RiverStraight", 0},
    };
    for (const Case& test : cases) {
        const feature::River::Piece piece = feature::River::choosePiece(test.in, test.out);
        EXPECT_EQ(piece.name, test.piece) << test.in << " " << test.out;
        EXPECT_EQ(piece.turns, test.turns) << test.in << " " << test.out;
    }

    // A real river tile rebuilt with the water coming from the north-west and leaving east:
    // points towards both edges lie in it, the opposite ones do not.
    feature::River* river = all<feature::River>().front();
    world::Tile& tile = const_cast<world::Tile&>(river->getWorldTile());
    const std::int32_t in = tile.getRiverInDirection();
    const std::int32_t out = tile.getRiverOutDirection();
    tile.setRiverDirections(2, 0);
    const auto* model = dynamic_cast<const world::RiverModel*>(river->getWorldFeature().getType().getModel());
    ASSERT_NE(model, nullptr);
    feature::River turned(scene(), river->getWorldFeature(), *model);
    tile.setRiverDirections(in, out);
    EXPECT_EQ(turned.getRotation(), -60.0f);
    const Vector& centre = tile.getPosition();
    const auto toward = [&centre](std::int32_t direction, float distance) {
        const float radians = 60.0f * static_cast<float>(direction) * 3.14159265f / 180.0f;
        return Vector(centre.x + distance * std::cos(radians), centre.y + distance * std::sin(radians), 0, 1);
    };
    EXPECT_TRUE(turned.contains(toward(0, 110), 0));
    EXPECT_TRUE(turned.contains(toward(2, 110), 0));
    EXPECT_FALSE(turned.contains(toward(3, 110), 0));
    EXPECT_FALSE(turned.contains(toward(5, 110), 0));
    // A point just off the water's edge counts within the tolerance only.
    EXPECT_FALSE(turned.contains(toward(1, 80), 0));
    EXPECT_TRUE(turned.contains(toward(1, 80), 60));
}

// A flow's weight is a triangle wave over its period and its two phases run half a cycle apart.
TEST(FeatureFlowTest, WeightAndPhasesFollowTheTime)
{
    struct Case {
        float time, weight, first, second;
    };
    for (const Case& test : {Case{0, 1, 0, 0.5f}, Case{2.5f, 0, 0.5f, 0}, Case{3.75f, 0.5f, 0.75f, 0.25f}}) {
        const brennix::scene::Flow flow(5.0f, test.time);
        float uniforms[3];
        flow.getUniforms(uniforms);
        EXPECT_FLOAT_EQ(uniforms[0], test.weight) << test.time;
        EXPECT_FLOAT_EQ(uniforms[1], test.first) << test.time;
        EXPECT_FLOAT_EQ(uniforms[2], test.second) << test.time;
    }
    brennix::scene::Flow flow(10.0f, 9.0f);
    flow.update(2.5);
    EXPECT_NEAR(flow.getTime(), 1.5f, 1e-5f);
    EXPECT_NEAR(flow.getWeight(), 0.7f, 1e-5f);
}

// A forest's leaves drift only while its tile is drawn: on a hidden tile its effect is not
// updated and emits nothing.
TEST_F(FeatureSceneTest, LeavesDriftOnlyWhereTheTileIsDrawn)
{
    feature::Vegetation* forest = nullptr;
    for (feature::Vegetation* plants : all<feature::Vegetation>()) {
        if (plants->getEffect() != nullptr && !plants->getEffect()->getEmitters().empty()) {
            forest = plants;
            break;
        }
    }
    ASSERT_NE(forest, nullptr);
    brennix::scene::Tile& tile = scene().getTiles().get(forest->getWorldTile().getID());
    forest->getEffect()->getParticles().clear();
    for (const bool shown : {false, true}) {
        // The walk that enqueues the updates comes before this frame's culling.
        tile.setVisible(shown);
        tile.getLayer(1).setVisible(shown);
        scene().update(2.0);
        EXPECT_EQ(forest->getEffect()->getParticles().empty(), !shown) << shown;
    }
}

// A city tile lost in play: its blocks sink 64 units a second amid dust and explosions while
// the ground mask fades over 6 s, drawn from the deletion list until then; the tile's id may
// carry a new block field meanwhile.
TEST_F(FeatureSceneTest, ALostCityTileSinksBeforeItGoes)
{
    feature::Buildings* lost = nullptr;
    for (feature::Buildings* buildings : all<feature::Buildings>()) {
        if (buildings->getBlockCount() > 0) {
            lost = buildings;
            break;
        }
    }
    ASSERT_NE(lost, nullptr);
    world::Feature& marker = const_cast<world::Feature&>(lost->getWorldFeature());
    const std::size_t waiting = scene().getDeletionQueueSize();
    const float start = lost->getModel().getPosition().z;
    features().onMessage(world::FeatureRemovedMessage(marker, gameWorld()));
    EXPECT_EQ(features().find(marker.getID()), nullptr);
    EXPECT_TRUE(lost->isDestroying());
    EXPECT_NE(lost->getParent(), nullptr);
    EXPECT_EQ(scene().getDeletionQueueSize(), waiting + 1);
    // The dust and the explosions stand over the blocks.
    EXPECT_EQ(lost->getChildren().size(), 4u);

    features().onMessage(world::FeatureAddedMessage(marker, gameWorld()));
    ASSERT_NE(features().find(marker.getID()), nullptr);
    EXPECT_NE(features().find(marker.getID()), lost);

    scene().update(3.0);
    EXPECT_NEAR(lost->getModel().getPosition().z, start - 192.0f, 1e-3f);
    EXPECT_NEAR(lost->getGroundMask().getColor().w, 0.5f, 1e-4f);
    EXPECT_FALSE(lost->isDeletable());
    for (int step = 0; step < 4; ++step) {
        scene().update(2.0);
    }
    EXPECT_LE(scene().getDeletionQueueSize(), waiting);
}

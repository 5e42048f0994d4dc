#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Map/Climate.h"
#include "Brennix/World/Notification/FeatureExploredNotification.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/ResourcesGainedTileNotification.h"
#include "Brennix/World/Notification/TileCapturedNotification.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Ferun/Core/Language.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Brennix/World/Support/TestMap.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Unit/Weapon.h"
#include "Brennix/World/Type/Unit/WeaponTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"
#include "Support/ExceptionChain.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

using namespace brennix::world;
using brennix::test::DataDirectory;
using brennix::test::TestMap;
using brennix::test::TestWorld;

namespace {

// Hears the tiles', features' and notifications' messages in the order they come.
class MessageLog : public TileListener, public FeatureListener, public NotificationListener {
public:
    explicit MessageLog(World& world)
    {
        world.getTileManager().getListeners().add(static_cast<TileListener&>(*this));
        world.getFeatureManager().getListeners().add(static_cast<FeatureListener&>(*this));
        world.getNotificationManager().getListeners().add(static_cast<NotificationListener&>(*this));
    }

    void onMessage(const NotificationOccuredMessage<TileCapturedNotification>& message) override
    {
        const TileCapturedNotification& notification = message.getNotification();
        lines.push_back("notified " + std::to_string(notification.getPlayer().getID()) + " of capture of " +
                        notification.getTile().getCoordinatesText() + " by " +
                        notification.getUnitType().ferun::core::XMLResource::getName() + " from " +
                        (notification.getFormerPlayer() ? std::to_string(notification.getFormerPlayer()->getID()) : "none"));
    }
    void onMessage(const NotificationOccuredMessage<ResourcesGainedTileNotification>& message) override
    {
        const ResourcesGainedTileNotification& notification = message.getNotification();
        lines.push_back("notified " + std::to_string(notification.getPlayer().getID()) + " of " +
                        ferun::core::toString(notification.getAmount()) + " " + notification.getResource() + " from " +
                        notification.getTile().getCoordinatesText());
    }

    void onMessage(const NotificationOccuredMessage<FeatureExploredNotification>& message) override
    {
        const FeatureExploredNotification& notification = message.getNotification();
        lines.push_back("notified " + std::to_string(notification.getPlayer().getID()) + " of exploring " +
                        notification.getFeatureType().ferun::core::XMLResource::getName() + " at " +
                        notification.getTile().getCoordinatesText() + ": " + notification.getRewardsText());
    }

    void onMessage(const TileCapturedMessage& message) override
    {
        lines.push_back("captured " + message.getTile().getCoordinatesText() + " by " +
                        std::to_string(message.getOwner().getID()) + " from " +
                        (message.getPreviousOwner() ? std::to_string(message.getPreviousOwner()->getID()) : "none"));
    }
    void onMessage(const TileUpdatedMessage&) override { lines.push_back("tile updated"); }
    void onMessage(const FeatureAddedMessage& message) override
    {
        lines.push_back("feature added " + message.getEntity().getType().ferun::core::XMLResource::getName());
    }
    void onMessage(const FeatureRemovedMessage& message) override
    {
        lines.push_back("feature removed " + message.getEntity().getType().ferun::core::XMLResource::getName());
    }
    using FeatureListener::onMessage;
    using NotificationListener::onMessage;
    using TileListener::onMessage;

    std::vector<std::string> lines;
};

class TileTest : public testing::Test {
protected:
    TileTest() : world(TestMap::makeWorld(data)), map(world->get(), 12, 10) {}

    World& getWorld() const { return world->get(); }

    City& addCity(Player& owner, Tile& tile) const
    {
        City& city = *getWorld().getCityManager().add(std::make_unique<City>(getWorld(), &owner));
        city.setTile(&tile);
        tile.setCity(&city);
        // The reach a computed city of the test faction would have.
        namespace res = brennix::world::resource;
        res::get<res::CityRadius>(res::block<res::Resources>(city.getResources())) = 2.0;
        return city;
    }

    void arm(Unit& unit) const
    {
        unit.addWeapon(std::make_unique<Weapon>(getWorld().getWeaponTypeManager().get("Rifle"), 1));
    }

    // The tile's record of all five passes as the given version writes it.
    std::vector<ferun::core::Packet> write(const Tile& tile, const std::string& version) const
    {
        std::vector<ferun::core::Packet> passes(5);
        for (int pass = 1; pass <= 5; ++pass) {
            getWorld().setSerializerState(pass, ferun::core::Version(version));
            tile.serialize(passes[static_cast<std::size_t>(pass - 1)]);
        }
        return passes;
    }

    bool read(Tile& tile, std::vector<ferun::core::Packet>& passes, const std::string& version) const
    {
        for (int pass = 1; pass <= 5; ++pass) {
            getWorld().setSerializerState(pass, ferun::core::Version(version));
            tile.deserialize(passes[static_cast<std::size_t>(pass - 1)]);
            if (!passes[static_cast<std::size_t>(pass - 1)].isValid()) {
                return false;
            }
        }
        return true;
    }

    DataDirectory data;
    std::unique_ptr<TestWorld> world;
    TestMap map;
};

} // namespace

TEST_F(TileTest, DistancesCountHexStepsAlikeFromTilesAndFromGridPositions)
{
    map.finish();
    // Every neighbour is one step away, on even and odd rows alike; the rest as counted by hand.
    for (const auto& [column, row] : {std::pair{4, 4}, std::pair{4, 5}}) {
        for (const Tile* neighbour : map.tile(column, row).getNeighbors()) {
            ASSERT_NE(neighbour, nullptr);
            EXPECT_EQ(map.tile(column, row).getDistance(*neighbour), 1u) << column << ", " << row;
        }
    }
    const std::vector<std::tuple<int, int, int, int, std::uint32_t>> cases = {
        {3, 3, 3, 3, 0}, {0, 0, 11, 0, 11}, {0, 0, 0, 9, 9}, {0, 0, 4, 8, 8}, {0, 0, 5, 8, 9}, {11, 0, 0, 9, 15}, {2, 7, 6, 2, 6}};
    for (const auto& [fromColumn, fromRow, toColumn, toRow, steps] : cases) {
        EXPECT_EQ(map.tile(fromColumn, fromRow).getDistance(map.tile(toColumn, toRow)), steps)
            << fromColumn << ", " << fromRow << " to " << toColumn << ", " << toRow;
        EXPECT_EQ(map.tile(toColumn, toRow).getDistance(map.tile(fromColumn, fromRow)), steps);
    }
    // From tiles and from their grid positions, over every pair, and after a tile moves.
    Tile& moved = map.tile(1, 1);
    for (const bool afterMove : {false, true}) {
        if (afterMove) {
            moved.setPosition(ferun::core::Vector(7.0f, 6.0f, 0.0f, 1.0f));
        }
        getWorld().getTileManager().forEach([&](const Tile& from) {
            getWorld().getTileManager().forEach([&](const Tile& to) {
                ASSERT_EQ(from.getDistance(to), Tile::getDistance(from.getGridPosition(), to.getGridPosition()))
                    << from.getPositionKey() << " to " << to.getPositionKey() << (afterMove ? " after the move" : "");
            });
        });
    }
}

TEST_F(TileTest, ADepositAloneGivesYieldsWhileEverythingElseAddsUp)
{
    map.addFeature(5, 5, "Deposit");
    map.addFeature(5, 5, "Forest");
    map.addFeature(6, 5, "Grove");
    map.finish();
    const Tile& deposit = map.tile(5, 5);
    EXPECT_EQ(deposit.getAttributeValue<attribute::Food>(), 1.0) << "the grove next door does not count";
    EXPECT_EQ(deposit.getAttributeValue<attribute::Production>(), 1.25);
    EXPECT_EQ(deposit.getAttributeValue<attribute::MovementCost>(1.0), 2.0);
    // The grove's area reaches its neighbours but leaves out its own tile.
    EXPECT_EQ(map.tile(7, 5).getAttributeValue<attribute::Food>(), 1.0);
    EXPECT_EQ(map.tile(6, 5).getAttributeValue<attribute::Food>(), 0.0);
    EXPECT_EQ(map.tile(8, 5).getAttributeValue<attribute::Food>(), 0.0);
    EXPECT_EQ(deposit.getBuildingSlots(nullptr), 1u);
}

TEST_F(TileTest, MovementCostAddsTheTileTheUnitAndItsPlayer)
{
    Player& player = map.addPlayer("Testers");
    map.addFeature(5, 5, "Forest");
    Unit& trooper = map.addUnit(3, 3, player, "Trooper");
    map.finish();
    const auto mire = [this](Traitable& holder, Player* source) {
        holder.getTraits().add(
            std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get("Mire"), source));
    };
    const auto costs = [&] {
        return std::pair{map.tile(4, 4).getMovementCost(trooper), map.tile(5, 5).getMovementCost(trooper)};
    };
    EXPECT_EQ(costs(), (std::pair{1.0, 2.0}));
    mire(trooper, &player);
    EXPECT_EQ(costs(), (std::pair{2.0, 3.0})) << "the unit's trait";
    mire(player, &player);
    EXPECT_EQ(costs(), (std::pair{3.0, 4.0})) << "its player's trait";
}

TEST_F(TileTest, SceneryAndAmbientSoundsComeFromTheFeaturesInTheirOrder)
{
    // The project's city marker and ore field: decals, rocks and a city's sound on layer 2.
    map.addFeature(5, 5, "AlphaCity");
    map.addFeature(5, 5, "OreField");
    map.finish();
    const Tile& tile = map.tile(5, 5);
    EXPECT_EQ(tile.getDecals().getMeshes(),
              (std::vector<std::string>{"Decals/AlphaCity/Paving", "Decals/AlphaCity/Scorch"}));
    const Rocks rocks = tile.getRocks();
    EXPECT_EQ(rocks.getMeshes(), (std::vector<std::string>{"Rocks/OreVein", "Rocks/OreChunk", "Rocks/Boulder"}))
        << "the last feature with rocks";
    EXPECT_EQ(rocks.getMaterial(), "Rocks/Ore");
    EXPECT_EQ(rocks.getTotalWeight(), 450);
    EXPECT_EQ(tile.getAmbientSounds(), (std::vector<std::string>{"", "", "Ambient/AlphaCity", "", ""}));

    // Of equal priorities the first keeps the layer; a higher one takes it.
    map.addFeature(5, 5, "BetaCity");
    EXPECT_EQ(tile.getAmbientSounds()[2], "Ambient/AlphaCity");
    EXPECT_EQ(tile.getDecals().getMaterial(), "Decals/BetaCity");
    map.addFeature(5, 5, "Beacon");
    EXPECT_EQ(tile.getAmbientSounds()[2], "Ambient/Beacon");

    EXPECT_EQ(map.tile(3, 3).getAmbientSounds(), std::vector<std::string>(5));
    EXPECT_TRUE(map.tile(3, 3).getRocks().getMeshes().empty());
}

TEST_F(TileTest, SightBlockingFollowsTheFeaturesAndMarksVisibilityOnlyWhenItChanges)
{
    Player& player = map.addPlayer("Testers");
    map.finish();
    Feature& first = map.addFeature(4, 4, "Forest");
    Feature& second = map.addFeature(4, 4, "Forest");
    EXPECT_TRUE(map.tile(4, 4).isBlockingSight());
    EXPECT_FALSE(player.isVisibilityOutOfDate()) << "adding never marks";
    map.tile(4, 4).removeFeature(first);
    EXPECT_TRUE(map.tile(4, 4).isBlockingSight());
    EXPECT_FALSE(player.isVisibilityOutOfDate());
    map.tile(4, 4).removeFeature(second);
    EXPECT_FALSE(map.tile(4, 4).isBlockingSight());
    EXPECT_TRUE(player.isVisibilityOutOfDate());
    first.setTile(nullptr);
    second.setTile(nullptr);
}

TEST_F(TileTest, CategoriesAndAreasFollowTheFeaturesAddedRemovedMovedRetypedAndRead)
{
    Feature& grove = map.addFeature(6, 5, "Grove");
    Feature& deposit = map.addFeature(6, 5, "Deposit");
    map.finish();
    Tile& tile = map.tile(6, 5);
    Tile& far = map.tile(2, 2);
    const auto found = [](const Tile& at) {
        return std::vector<const Feature*>{at.getFeatureByCategory(FeatureCategory::Forest),
                                           at.getFeatureByCategory(FeatureCategory::Resource),
                                           at.getFeatureByCategory(FeatureCategory::WireWeed)};
    };
    // The grove's area feeds the tiles beside it.
    const auto fed = [](const Tile& beside) { return beside.getAttributeValue<attribute::Food>(); };
    EXPECT_EQ(found(tile), (std::vector<const Feature*>{&grove, &deposit, nullptr}));
    EXPECT_EQ(fed(map.tile(7, 5)), 1.0);

    tile.removeFeature(grove);
    EXPECT_EQ(found(tile), (std::vector<const Feature*>{nullptr, &deposit, nullptr})) << "removed";
    EXPECT_EQ(fed(map.tile(7, 5)), 0.0);

    grove.setTile(&far);
    far.addFeature(grove);
    EXPECT_EQ(found(far), (std::vector<const Feature*>{&grove, nullptr, nullptr})) << "moved";
    EXPECT_EQ(fed(map.tile(3, 2)), 1.0);

    grove.setType(&getWorld().getFeatureTypeManager().get("Forest"), nullptr);
    EXPECT_EQ(found(far), (std::vector<const Feature*>{&grove, nullptr, nullptr})) << "the same category";
    EXPECT_EQ(fed(map.tile(3, 2)), 0.0) << "a type without an area";
    grove.setType(&getWorld().getFeatureTypeManager().get("WireWeed"), nullptr);
    EXPECT_EQ(found(far), (std::vector<const Feature*>{nullptr, nullptr, &grove})) << "another category";
    EXPECT_FALSE(far.isExplorable());
    grove.setType(&getWorld().getFeatureTypeManager().get("Ruin"), nullptr);
    EXPECT_TRUE(far.isExplorable()) << "a type that can be explored";
    grove.setType(&getWorld().getFeatureTypeManager().get("Grove"), nullptr);
    EXPECT_EQ(fed(map.tile(3, 2)), 1.0) << "an area again";
    EXPECT_FALSE(far.isExplorable()) << "none that can be explored again";

    auto passes = write(far, "1.7.4");
    Tile copy(getWorld());
    ASSERT_TRUE(read(copy, passes, "1.7.4"));
    EXPECT_EQ(found(copy), (std::vector<const Feature*>{&grove, nullptr, nullptr})) << "read";
    grove.setTile(&far);
    copy.removeFeature(grove);
    EXPECT_EQ(found(copy), (std::vector<const Feature*>{nullptr, nullptr, nullptr}));
}

TEST_F(TileTest, BuildingsCountTheirSlotsOnce)
{
    map.finish();
    Tile& tile = map.tile(3, 3);
    Building& building = *getWorld().getBuildingManager().add(std::make_unique<Building>(getWorld()));
    building.setSlotsRequired(2);
    tile.addBuilding(building);
    tile.addBuilding(building);
    EXPECT_EQ(tile.getBuildings().size(), 1u);
    EXPECT_EQ(tile.getUsedBuildingSlots(), 2u);
    EXPECT_EQ(building.getTile(), &tile);
    Building stranger(getWorld());
    tile.onUpdated();
    tile.removeBuilding(stranger);
    EXPECT_TRUE(tile.isUpdated()) << "also when the building was not there";
    getWorld().setLive(false);
    tile.removeBuilding(building);
    EXPECT_EQ(tile.getUsedBuildingSlots(), 2u) << "nothing while the world is not live";
}

TEST_F(TileTest, FoundingACityTakesTheOutpostFirstAndLeavesItsMarker)
{
    Player& founder = map.addPlayer("Testers");
    Player& other = map.addPlayer("Testers");
    map.addFeature(5, 5, "Outpost", &other);
    map.finish();
    MessageLog log(getWorld());
    City& city = addCity(founder, map.tile(5, 5));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"captured (5, 5) by 0 from 1", "tile updated",
                                                   "feature added TestersCity", "tile updated"}));
    ASSERT_NE(map.tile(5, 5).getCityFeature(), nullptr);
    EXPECT_EQ(map.tile(5, 5).getOutpost()->getPlayer(), &founder);
    EXPECT_TRUE(founder.isResourcesChanged());
    EXPECT_TRUE(other.isResourcesChanged());
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] {
                  City second(getWorld(), &other);
                  map.tile(5, 5).setCity(&second);
              }), "Assertion \"!city || !this->city\" failed."));

    // The city leaves: its marker goes, and an adjacent fortified unit of another player takes
    // the outpost at once.
    Unit& blocker = map.addUnit(6, 5, other, "Trooper", {"Fortification"});
    arm(blocker);
    log.lines.clear();
    map.tile(5, 5).setCity(nullptr);
    EXPECT_EQ(map.tile(5, 5).getCityFeature(), nullptr);
    EXPECT_EQ(map.tile(5, 5).getOutpost()->getPlayer(), &other);
    EXPECT_EQ(log.lines.front(), "captured (5, 5) by 1 from 0");
    EXPECT_EQ(log.lines.back(), "tile updated");
    static_cast<void>(city);
}

TEST_F(TileTest, ABiomassCityClearsTheGroundAndFeedsOnIt)
{
    Player& grower = map.addPlayer("Growers");
    map.addFeature(4, 4, "Forest");
    map.finish();
    addCity(grower, map.tile(4, 4));
    ASSERT_NE(map.tile(4, 4).getFeatureByCategory(FeatureCategory::Bedrock), nullptr);
    EXPECT_EQ(map.tile(4, 4).getFeatureByCategory(FeatureCategory::Forest), nullptr);

    // On a replica the tile only stores its city.
    getWorld().setAuthoritative(false);
    Player& remote = map.addPlayer("Testers");
    City replica(getWorld(), &remote);
    map.tile(2, 2).setCity(&replica);
    EXPECT_EQ(map.tile(2, 2).getCity(), &replica);
    EXPECT_EQ(map.tile(2, 2).getCityFeature(), nullptr);
    map.tile(2, 2).setCity(nullptr);
}

TEST_F(TileTest, RecordsRoundTripAcrossVersionsAndRefuseWhatDoesNotExist)
{
    Player& player = map.addPlayer("Testers");
    Feature& deposit = map.addFeature(3, 4, "Deposit", &player);
    Feature& forest = map.addFeature(3, 4, "Forest");
    Building& building = *getWorld().getBuildingManager().add(std::make_unique<Building>(getWorld()));
    building.setSlotsRequired(300);
    Tile& tile = map.tile(3, 4);
    tile.addBuilding(building);
    tile.setLabel("Old road");
    tile.setToken("Gate");
    tile.setRiverDirections(2, 5);
    tile.setLevel(3);
    map.finish();

    for (const std::string version : {"1.5.1", "1.7.4"}) {
        auto passes = write(tile, version);
        EXPECT_EQ(static_cast<std::uint8_t>(passes[0].getData()[1]), 44u) << "only the low byte of 300";
        // The action id is missing before 1.5.2; an obsolete value trails before 1.7.4.
        EXPECT_EQ(passes[1].getSize(), (version == "1.5.1" ? 0u : 4u) + 4 + 8 + 4 + 4 + 4 + 4 + (version == "1.5.1" ? 4u : 0u) + 4u)
            << version;
        Tile copy(getWorld());
        ASSERT_TRUE(read(copy, passes, version)) << version;
        EXPECT_EQ(copy.getGridPosition(), tile.getGridPosition());
        EXPECT_EQ(copy.getPosition(), tile.getPosition());
        EXPECT_EQ(copy.getLevel(), 3u);
        EXPECT_EQ(copy.getLabel(), "Old road");
        EXPECT_EQ(copy.getToken(), "Gate");
        EXPECT_EQ(copy.getRiverInDirection(), 2);
        EXPECT_EQ(copy.getRiverOutDirection(), 5);
        EXPECT_EQ(copy.getFeatures(), (std::vector<Feature*>{&deposit, &forest}));
        EXPECT_TRUE(copy.isBlockingSight());
        EXPECT_EQ(copy.getUsedBuildingSlots(), 300u) << "counted again from the buildings";
        // The copy took the features and the building; give them back.
        deposit.setTile(&tile);
        forest.setTile(&tile);
        building.setTile(&tile);
        while (!copy.getFeatures().empty()) {
            copy.removeFeature(*copy.getFeatures().front());
        }
    }

    // A feature id that names nothing fails the record; the tile keeps what it had.
    auto passes = write(tile, "1.7.4");
    ferun::core::Packet broken;
    broken.encode(std::uint32_t(0));     // traits
    broken.encode(std::int32_t(-1));     // action
    broken.encode(std::uint32_t(1));     // one feature ...
    broken.encode(std::uint32_t(4000));  // ... that does not exist
    passes[1] = broken;
    Tile copy(getWorld());
    EXPECT_FALSE(read(copy, passes, "1.7.4"));
    EXPECT_TRUE(copy.getFeatures().empty());
    // A record cut short fails too.
    auto cut = write(tile, "1.7.4");
    cut[0].getData().resize(cut[0].getData().size() - 3);
    Tile second(getWorld());
    EXPECT_FALSE(read(second, cut, "1.7.4"));
}

TEST_F(TileTest, FeaturesExploreCoolDownAndVanish)
{
    Player& player = map.addPlayer("Testers");
    Player& neutral = map.addPlayer();
    neutral.setNeutral(true);
    Feature& ruin = map.addFeature(4, 4, "Ruin", &player);
    map.addFeature(5, 5, "Cache", &player);
    Unit& scout = map.addUnit(3, 4, player, "Trooper");
    map.finish();

    Unit& wanderer = map.addUnit(2, 2, neutral, "Trooper");
    EXPECT_FALSE(ruin.canBeExploredBy(wanderer)) << "the neutral player never explores";
    Unit& flyer = map.addUnit(2, 3, player, "Trooper", {"Flyer"});
    EXPECT_FALSE(ruin.canBeExploredBy(flyer));
    EXPECT_TRUE(ruin.canBeExploredBy(scout));

    map.tile(3, 4).setUnit(nullptr);
    map.tile(4, 4).setUnit(&scout);
    scout.setTile(&map.tile(4, 4));
    map.tile(4, 4).onUnitEntered(scout);
    EXPECT_TRUE(ruin.isExplored());
    EXPECT_EQ(ruin.getExploreCooldown(), 2.0);
    EXPECT_FALSE(ruin.canBeExploredBy(scout));
    ruin.processTurn();
    EXPECT_EQ(ruin.getExploreCooldown(), 1.0);
    // At 0 the unit standing there explores it again at once.
    ruin.processTurn();
    EXPECT_TRUE(ruin.isExplored());
    EXPECT_EQ(ruin.getExploreCooldown(), 2.0);

    MessageLog log(getWorld());
    map.tile(4, 4).setUnit(nullptr);
    map.tile(5, 5).setUnit(&scout);
    scout.setTile(&map.tile(5, 5));
    map.tile(5, 5).onUnitEntered(scout);
    EXPECT_EQ(map.tile(5, 5).getFeatures().size(), 0u);
    EXPECT_EQ(log.lines, std::vector<std::string>{"feature removed Cache"});
}

TEST_F(TileTest, ExploringPaysTheRewardsTheUnitsFactionUsesAndTellsItsPlayer)
{
    Player& player = map.addPlayer("Testers");
    Feature& trove = map.addFeature(5, 5, "Trove");
    Unit& scout = map.addUnit(4, 5, player, "Trooper");
    map.finish();
    const double ore = player.getResources().getOre();
    const double biomass = player.getResources().getBiomass();
    const std::string place = trove.getTile().getCoordinatesText();
    MessageLog log(getWorld());

    map.tile(4, 5).setUnit(nullptr);
    map.tile(5, 5).setUnit(&scout);
    scout.setTile(&map.tile(5, 5));
    map.tile(5, 5).onUnitEntered(scout);
    // The testers have no use for biomass: the ore is the only reward the draw may give them.
    EXPECT_EQ(player.getResources().getOre(), ore + 20.0);
    EXPECT_EQ(player.getResources().getBiomass(), biomass);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].rfind("notified " + std::to_string(player.getID()) + " of exploring Trove at " + place + ": 20 ", 0), 0u)
        << log.lines[0];
    EXPECT_EQ(log.lines[1], "feature removed Trove") << "the notification names the feature before it goes";
    EXPECT_TRUE(map.tile(5, 5).getFeatures().empty());
}

TEST_F(TileTest, FeatureRecordsKeepTheLowByteOfTheAgeAndRefuseUnknownTypes)
{
    Player& player = map.addPlayer("Testers");
    Feature& ruin = map.addFeature(4, 4, "Ruin", &player);
    ruin.setDuration(400.0);
    for (int turn = 0; turn < 300; ++turn) {
        ruin.processTurn();
    }
    ruin.setExplored(2.0);
    map.finish();
    const auto roundTrip = [this, &ruin](const std::string& version) {
        Feature copy(getWorld());
        for (int pass = 1; pass <= 5; ++pass) {
            getWorld().setSerializerState(pass, ferun::core::Version(version));
            ferun::core::Packet packet;
            ruin.serialize(packet);
            copy.deserialize(packet);
            EXPECT_TRUE(packet.isValid()) << pass;
        }
        copy.setTile(nullptr);
        return std::tuple{copy.getAge(), copy.getExploreCooldown(), copy.findType(), copy.getPlayer()};
    };
    EXPECT_EQ(roundTrip("1.7.4"), std::tuple(44u, 2.0, ruin.findType(), &player));
    EXPECT_EQ(std::get<1>(roundTrip("1.5.9")), 0.0) << "streams before 1.6.0 have no cool-down";

    getWorld().setSerializerState(1, ferun::core::Version("1.7.4"));
    ferun::core::Packet packet;
    packet.encode(true);
    packet.encode(0.0);
    packet.encode(0.0);
    packet.encode(false);
    packet.encode(std::uint8_t(0));
    packet.encode(std::string("Mods/MissingFeature"));
    Feature unknown(getWorld());
    unknown.deserialize(packet);
    EXPECT_FALSE(packet.isValid());
}

TEST_F(TileTest, OutpostsChangeHandsByTheirRules)
{
    Player& a = map.addPlayer("Testers");
    Player& b = map.addPlayer("Testers");
    Player& c = map.addPlayer("Testers");
    Feature& outpost = map.addFeature(5, 5, "Outpost", &b);
    map.finish();
    Tile& tile = map.tile(5, 5);
    const auto arrives = [&](Unit& unit) {
        tile.setUnit(&unit);
        unit.setTile(&tile);
        tile.onUnitEntered(unit);
        tile.setUnit(nullptr);
    };
    Unit& flyer = map.addUnit(2, 2, a, "Trooper", {"Flyer"});
    arrives(flyer);
    EXPECT_EQ(outpost.getPlayer(), &b) << "a flyer never captures";

    a.setTeam(7);
    b.setTeam(7);
    Unit& ally = map.addUnit(2, 3, a, "Trooper");
    EXPECT_FALSE(tile.canCaptureOutpost(ally));
    b.setLost(true);
    EXPECT_TRUE(tile.canCaptureOutpost(ally)) << "an eliminated ally's outposts are free";
    b.setLost(false);
    a.setTeam(0);

    Unit& blocker = map.addUnit(6, 5, c, "Trooper", {"Fortification"});
    EXPECT_TRUE(tile.isOutpostCapturableBy(a)) << "an unarmed blocker does not block";
    arm(blocker);
    EXPECT_FALSE(tile.isOutpostCapturableBy(a));
    Unit& fortified = map.addUnit(2, 4, a, "Trooper", {"Fortification"});
    arm(fortified);
    EXPECT_FALSE(tile.canCaptureOutpost(fortified));
    map.tile(6, 5).setUnit(nullptr);

    MessageLog log(getWorld());
    arrives(ally);
    EXPECT_EQ(outpost.getPlayer(), &a);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"captured (5, 5) by 0 from 1",
                                                   "notified 0 of capture of (5, 5) by Trooper from 1"}));
    EXPECT_TRUE(a.isResourcesChanged());
    EXPECT_TRUE(b.isResourcesChanged());
    EXPECT_EQ(tile.getPlayer(), &a);
}

TEST_F(TileTest, AnArmedFortificationTakesTheOutpostsBesideItWhereTheWorldDecides)
{
    Player& builder = map.addPlayer("Testers");
    Player& holder = map.addPlayer("Testers");
    Feature& beside = map.addFeature(5, 5, "Outpost", &holder);
    Feature& beyond = map.addFeature(8, 5, "Outpost", &holder);
    Feature& elsewhere = map.addFeature(2, 2, "Outpost", &holder);
    map.finish();
    const UnitType& tower = getWorld().getUnitTypeManager().get("Alpha/Tower");
    ASSERT_FALSE(tower.getWeapons().empty());

    MessageLog log(getWorld());
    getWorld().getUnitManager().add(std::make_unique<Unit>(tower, builder, map.tile(6, 5), nullptr));
    EXPECT_EQ(beside.getPlayer(), &builder);
    EXPECT_EQ(beyond.getPlayer(), &holder) << "two tiles away";
    EXPECT_EQ(log.lines, (std::vector<std::string>{"captured (5, 5) by 0 from 1",
                                                   "notified 0 of capture of (5, 5) by Alpha/Tower from 1"}));

    // A replica waits for the host's capture messages, and a preview's stand-in takes nothing.
    getWorld().setAuthoritative(false);
    getWorld().getUnitManager().add(std::make_unique<Unit>(tower, builder, map.tile(2, 3), nullptr));
    getWorld().setAuthoritative(true);
    {
        World::TemporaryScope preview(getWorld());
        Unit standIn(tower, builder, map.tile(3, 2), nullptr);
        map.tile(3, 2).setUnit(nullptr);
    }
    EXPECT_EQ(elsewhere.getPlayer(), &holder);
}

TEST_F(TileTest, ADepositReportsTheFlatYieldsOfResourcesItsOutpostsOwnerUses)
{
    Player& owner = map.addPlayer("Testers");
    map.addFeature(4, 4, "Deposit");
    Feature& lone = map.addFeature(6, 6, "Deposit");
    Feature& held = *map.tile(4, 4).getFeatureByCategory(FeatureCategory::Resource);
    map.addFeature(4, 4, "Outpost", &owner);
    map.finish();

    MessageLog log(getWorld());
    lone.sendResourcesGainedMessages();
    EXPECT_TRUE(log.lines.empty()) << "no outpost, nobody to report to";
    // Food is flat +1; production is never reported; ore is used but the deposit adds none.
    held.sendResourcesGainedMessages();
    EXPECT_EQ(log.lines, std::vector<std::string>{"notified 0 of 1 Food from (4, 4)"});
    EXPECT_EQ(getWorld().getNotificationManager().getAllocatedSize(), 1u);
    EXPECT_THROW(lone.sendResourcesGainedMessage(AttributeKind::Food, "Food", true), ferun::core::Exception);
}

TEST_F(TileTest, CitiesAcquireReachableTilesNextToTheirLand)
{
    Player& player = map.addPlayer("Testers");
    map.setLevel(7, 5, 1);
    map.setLevel(5, 7, 4);
    map.finish();
    City& city = addCity(player, map.tile(5, 5));
    EXPECT_TRUE(map.tile(6, 5).isAcquirableBy(city));
    EXPECT_FALSE(map.tile(7, 5).isAcquirableBy(city)) << "water";
    EXPECT_FALSE(map.tile(5, 7).isAcquirableBy(city)) << "two levels up";
    EXPECT_FALSE(map.tile(8, 5).isAcquirableBy(city)) << "beyond the radius";
    EXPECT_FALSE(map.tile(7, 4).isAcquirableBy(city)) << "touches no tile of the city";
    map.tile(6, 5).setCity(&city);
    EXPECT_TRUE(map.tile(7, 4).isAcquirableBy(city));
}

TEST_F(TileTest, LineOfSightOverHillsAndForests)
{
    Player& player = map.addPlayer("Testers");
    map.finish();
    const auto sees = [this](int c1, int r1, int c2, int r2, double range, const Unit* viewer = nullptr,
                             const Unit* target = nullptr) {
        bool visible = false;
        bool explored = false;
        map.tile(c1, r1).traceLineOfSight(map.tile(c2, r2), range, visible, explored, viewer, target);
        return std::pair{visible, explored};
    };
    EXPECT_EQ(sees(4, 4, 5, 4, 1), std::pair(true, true));
    EXPECT_EQ(sees(4, 4, 4, 4, 0), std::pair(true, true));
    EXPECT_EQ(sees(2, 4, 5, 4, 2.5), std::pair(false, false)) << "range 2.5 reaches 2";
    // Level 2 between two level-2 tiles does not block; a level-4 hill does.
    EXPECT_EQ(sees(2, 4, 4, 4, 3), std::pair(true, true));
    map.setLevel(3, 4, 4);
    EXPECT_EQ(sees(2, 4, 4, 4, 3), std::pair(false, false));
    Unit& flyer = map.addUnit(2, 4, player, "Trooper", {"Flyer"});
    EXPECT_EQ(sees(2, 4, 4, 4, 3, &flyer), std::pair(true, true));
    map.setLevel(3, 4, 2);
    // A single forest between two level-2 tiles blocks both rays.
    map.addFeature(3, 4, "Forest");
    EXPECT_EQ(sees(2, 4, 4, 4, 3), std::pair(false, false));
    // A forest tile seen at distance 3 over open ground: explored but not visible, unless a
    // flyer stands on it.
    map.addFeature(8, 4, "Forest");
    EXPECT_EQ(sees(5, 4, 8, 4, 4), std::pair(false, true));
    Unit& high = map.addUnit(8, 4, player, "Trooper", {"Flyer"});
    EXPECT_EQ(sees(5, 4, 8, 4, 4, nullptr, &high), std::pair(true, true));
}

TEST_F(TileTest, MeleeReach)
{
    Player& player = map.addPlayer("Testers");
    map.setLevel(5, 4, 1);
    map.setLevel(4, 5, 4);
    map.finish();
    Unit& walker = map.addUnit(4, 4, player, "Trooper");
    Unit& flyer = map.addUnit(2, 2, player, "Trooper", {"Flyer"});
    Unit& swimmer = map.addUnit(2, 3, player, "Trooper", {"Amphibious"});
    const Tile& from = map.tile(4, 4);
    EXPECT_TRUE(from.isInMeleeReach(map.tile(3, 4), walker, nullptr));
    EXPECT_FALSE(from.isInMeleeReach(map.tile(5, 4), walker, nullptr)) << "into water";
    EXPECT_TRUE(from.isInMeleeReach(map.tile(5, 4), swimmer, nullptr));
    EXPECT_FALSE(from.isInMeleeReach(map.tile(4, 5), walker, nullptr)) << "two levels";
    EXPECT_TRUE(from.isInMeleeReach(map.tile(4, 5), flyer, nullptr));
    EXPECT_FALSE(from.isInMeleeReach(map.tile(3, 4), walker, &flyer)) << "nobody on the ground reaches a flyer";
    EXPECT_FALSE(from.isInMeleeReach(map.tile(2, 4), flyer, nullptr));
}

TEST_F(TileTest, TheBestPlaceForANewUnit)
{
    Player& player = map.addPlayer("Testers");
    map.finish();
    Unit& trooper = map.addUnit(5, 5, player, "Trooper");
    // Its own tile is no candidate with a path of two nodes; the nearest free tile is, the
    // lowest id among equals.
    Tile* best = map.tile(5, 5).getBestTileToMoveTo(trooper);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->getDistance(map.tile(5, 5)), 1u);
    EXPECT_EQ(best, &map.tile(5, 4));
    trooper.setMovement(0.0);
    EXPECT_EQ(map.tile(5, 5).getBestTileToMoveTo(trooper), nullptr);
}

TEST_F(TileTest, YieldHintsAndTheTileHint)
{
    Player& player = map.addPlayer("Testers");
    map.addFeature(4, 4, "Deposit");
    map.addFeature(6, 4, "Grove");
    map.finish();
    getWorld().setControlledPlayer(&player);
    const ModifierParameters parameters(map.tile(4, 4));
    const std::string icon = getWorld().getLanguage().get("Attributes/ProductionIcon", true);
    EXPECT_EQ(map.tile(4, 4).getAttributeHint(AttributeKind::Production, "Production", "|", parameters, true),
              icon + "<style color='GUI/Yellow'/><nbsp/>+25<style color='Default'/>%|" + icon + "<nbsp/>1|");
    EXPECT_EQ(map.tile(4, 4).getAttributeHint(AttributeKind::Production, "Production", "|", parameters, false), "");
    EXPECT_EQ(map.tile(3, 3).getAttributeHint(AttributeKind::Ore, "Ore", "|", parameters, true), "");
    const std::string food = getWorld().getLanguage().get("Attributes/FoodIcon", true);
    EXPECT_EQ(map.tile(5, 4).getYieldText(player, true),
              getWorld().getLanguage().get("Attributes/BuildingSlotsIcon", true) + " 0<br/>" + food + "<nbsp/>1<br/>");
    EXPECT_EQ(map.tile(0, 4).getHint(), "<style color='GUI/Red'/>" + getWorld().getLanguage().get("GUI/Inaccessible", true));
    player.setExplored(map.tile(2, 2), false);
    EXPECT_EQ(map.tile(2, 2).getHint(), getWorld().getLanguage().get("GUI/Unexplored", true));
    map.setLevel(3, 5, 3);
    EXPECT_EQ(map.tile(3, 5).getHint().rfind("(3, 5, 3)  ", 0), 0u);
}

TEST_F(TileTest, TheHintOfACitysTileTellsTheCitysTraits)
{
    Player& player = map.addPlayer("Testers");
    map.finish();
    getWorld().setControlledPlayer(&player);
    City& city = addCity(player, map.tile(5, 5));
    const auto give = [&](const std::string& name, double duration) -> Trait& {
        auto trait = std::make_unique<Trait>(getWorld(), getWorld().getTraitTypeManager().get(name), &player);
        trait->setDuration(duration);
        return city.getTraits().add(std::move(trait));
    };
    give("Prosperity", 0.0);
    const Trait& siege = give("Mire", 3.0);
    const std::string bullet = "<br/><icon texture='GUI/Bullet'/>";
    const std::string description = getWorld().getLanguage().get("Traits/ProsperityDescription", true);

    const std::string seen = map.tile(5, 5).getHint();
    // The city's marker carries the traits shown on tiles; the lasting ones stay off the list
    // of what befalls the city for a while.
    EXPECT_NE(seen.find(" " + description), std::string::npos) << seen;
    EXPECT_EQ(seen.find(bullet + siege.getName()), seen.size() - (bullet + siege.getName()).size()) << seen;
    EXPECT_EQ(seen.find(bullet + "Prosperity"), std::string::npos) << seen;

    player.setVisible(map.tile(5, 5), false);
    const std::string remembered = map.tile(5, 5).getHint();
    EXPECT_NE(remembered.find(" " + description), std::string::npos);
    EXPECT_EQ(remembered.find(siege.getName()), std::string::npos) << "out of sight";
}

TEST_F(TileTest, CitySitesNeedRoomHighGroundAndADeposit)
{
    DataDirectory ignored;
    Player& player = map.addPlayer("Testers");
    for (int row = 1; row < 9; ++row) {
        for (int column = 1; column < 11; ++column) {
            map.addFeature(column, row, "Plain");
        }
    }
    map.addFeature(5, 4, "Deposit");
    map.finish();
    EXPECT_GT(map.tile(5, 5).getCitySiteScore(player), 0.0);
    EXPECT_EQ(map.tile(2, 5).getCitySiteScore(player), 0.0) << "two steps from the edge";
    EXPECT_EQ(map.tile(6, 7).getCitySiteScore(player), 0.0) << "no deposit within two steps";
    map.setLevel(4, 5, 1);
    map.setLevel(6, 5, 1);
    EXPECT_EQ(map.tile(5, 5).getCitySiteScore(player), 0.0) << "two water tiles around it";
    map.setLevel(4, 5, 2);
    map.setLevel(6, 5, 2);
    addCity(player, map.tile(8, 5));
    EXPECT_EQ(map.tile(5, 5).getCitySiteScore(player), 0.0) << "within four steps of a city";
}

TEST(ClimateTest, SamplesBlendIntoFiveWeights)
{
    TestWorld world;
    Climate& climate = world->getClimate();
    const double radius = 256.0 * world->getWorldParameters().getModifierOptions("regionSizes").getActive().getModifier();
    const auto sample = [](float x, double ClimateSample::*climateKind) {
        ClimateSample made;
        made.position = ferun::core::Vector(x, 0.0f, 0.0f, 1.0f);
        made.*climateKind = 1.0;
        return made;
    };
    EXPECT_EQ(climate.getClimateAt(ferun::core::Vector(0, 0)).mixed, 1.0);
    climate.add(sample(0.0f, &ClimateSample::desert));
    EXPECT_EQ(climate.getClimateAt(ferun::core::Vector(0, 0)).desert, 1.0);
    EXPECT_EQ(climate.getClimateAt(ferun::core::Vector(static_cast<float>(radius * 0.5), 0)).desert, 1.0);
    EXPECT_NEAR(climate.getClimateAt(ferun::core::Vector(static_cast<float>(radius * 0.75), 0)).desert, 0.5, 1e-6);
    EXPECT_EQ(climate.getClimateAt(ferun::core::Vector(static_cast<float>(radius * 2), 0)).mixed, 1.0);
    climate.add(sample(10.0f, &ClimateSample::arctic));
    const ClimateSample cancelled = climate.getClimateAt(ferun::core::Vector(5, 0));
    EXPECT_EQ(cancelled.mixed, 1.0) << "arctic and desert cancel out";
    climate.clear();
    climate.add(sample(0.0f, &ClimateSample::volcanic));
    climate.add(sample(10.0f, &ClimateSample::arctic));
    const ClimateSample hot = climate.getClimateAt(ferun::core::Vector(5, 0));
    EXPECT_EQ(hot.volcanic, 1.0);
    EXPECT_EQ(hot.arctic, 0.0);
    EXPECT_EQ(hot.mixed, 0.0);

    // Saved and read back: x and y stay, z is lost; a record cut short reads nothing.
    climate.clear();
    ClimateSample raised = sample(3.0f, &ClimateSample::tropical);
    raised.position.z = 9.0f;
    climate.add(raised);
    ferun::core::Packet packet;
    climate.serialize(packet);
    EXPECT_EQ(packet.getSize(), 1u + 48u);
    Climate copy(world.get());
    copy.deserialize(packet);
    ASSERT_EQ(copy.getSamples().size(), 1u);
    EXPECT_EQ(copy.getSamples()[0].position, ferun::core::Vector(3.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(copy.getSamples()[0].tropical, 1.0);
    ferun::core::Packet cut;
    cut.encode(std::uint8_t(2));
    cut.encode(1.0f);
    copy.deserialize(cut);
    EXPECT_FALSE(cut.isValid());
    EXPECT_TRUE(copy.getSamples().empty());
    for (int index = 0; index < 256; ++index) {
        climate.add(raised);
    }
    ferun::core::Packet full;
    EXPECT_TRUE(ferun::test::endsWith(ferun::test::messageOf([&] { climate.serialize(full); }), "Climate holds too many samples."));
}

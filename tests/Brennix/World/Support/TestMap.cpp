#include "Brennix/World/Support/TestMap.h"

#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Support/TestWorld.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Parameter/WorldParameters.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::test {

TestMap::TestMap(world::World& world, std::uint32_t width, std::uint32_t height, std::uint32_t level)
    : world(world), width(width), height(height)
{
    // The map's size is the chosen size of the world's parameters.
    auto sizes = parseXML("<sizes><option dimension=\"" + std::to_string(width) + " " + std::to_string(height) +
                          "\" recommendedPlayers=\"2\"/></sizes>");
    world.getWorldParameters().getSizes().deserializeNode(*sizes.begin());
    world.getWorldParameters().getSizes().setActiveByID(0);
    world::TileManager& tiles = world.getTileManager();
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t column = 0; column < width; ++column) {
            world::Tile& tile = *tiles.add(std::make_unique<world::Tile>(world));
            tile.setPosition(ferun::core::Vector(static_cast<float>(column), static_cast<float>(row), 0.0f, 1.0f));
            tile.setLevel(level);
        }
    }
}

world::Tile& TestMap::tile(int column, int row) const
{
    world::Tile* found = world.getTileManager().getTile(
        ferun::core::Vector(static_cast<float>(column), static_cast<float>(row), 0.0f, 1.0f));
    FERUN_ASSERT(found);
    return *found;
}

void TestMap::setLevel(int column, int row, std::uint32_t level) const { tile(column, row).setLevel(level); }

world::Feature& TestMap::addFeature(int column, int row, const std::string& type, world::Player* owner) const
{
    const world::FeatureType& featureType = world.getFeatureTypeManager().get(type);
    return *world.getFeatureManager().add(std::make_unique<world::Feature>(tile(column, row), featureType, owner));
}

world::Player& TestMap::addPlayer(const std::string& faction, bool computer) const
{
    const world::Faction* type = faction.empty() ? nullptr : &world.getFactionManager().get(faction);
    world::Player& player = *world.getPlayerManager().add(std::make_unique<world::Player>(world, type));
    player.setComputer(computer);
    player.setHuman(!computer);
    world.getTileManager().forEach([&player](world::Tile& tile) {
        player.setExplored(tile);
        player.setVisible(tile);
    });
    return player;
}

world::Unit& TestMap::addUnit(int column, int row, world::Player& player, const std::string& type,
                              std::initializer_list<std::string> traits) const
{
    const world::UnitType* unitType = type.empty() ? nullptr : &world.getUnitTypeManager().get(type);
    world::Unit& unit = *world.getUnitManager().add(std::make_unique<world::Unit>(world, unitType, &player));
    for (const std::string& trait : traits) {
        addTrait(unit, trait);
    }
    unit.setMovement(unit.getMovementMax());
    world::Tile& place = tile(column, row);
    unit.setTile(&place);
    unit.setHomeTile(&place);
    place.setUnit(&unit);
    return unit;
}

void TestMap::addTrait(world::Unit& unit, const std::string& trait) const
{
    unit.getTraits().add(
        std::make_unique<world::Trait>(world, world.getTraitTypeManager().get(trait), unit.findPlayer()));
}

void TestMap::finish() const
{
    world.getTileManager().updateTiles();
    world.initializePathfinders();
    world.setLive(true);
}

std::vector<std::uint8_t> TestMap::countOccupancy(const world::World& world)
{
    const world::TileManager& tiles = world.getTileManager();
    std::vector<std::uint8_t> counts(tiles.getAllocatedSize(), 0);
    tiles.forEach([&counts](const world::Tile& tile) {
        std::uint32_t neighbors = 0;
        for (std::int32_t slot = 0; slot < world::tileNeighborCount; ++slot) {
            const world::Tile* next = tile.getNeighbor(static_cast<world::TileNeighbor>(slot));
            neighbors += next != nullptr && next->getUnit() != nullptr ? 1 : 0;
        }
        counts[tile.getID()] = static_cast<std::uint8_t>(neighbors * world::TileManager::occupiedNeighborUnit +
                                                         (tile.getUnit() != nullptr ? world::TileManager::occupiedBit : 0));
    });
    return counts;
}

std::unique_ptr<TestWorld> TestMap::makeWorld(const DataDirectory& directory)
{
    writeTypes(directory);
    TestWorld::Options options;
    options.mods = {directory.getPath()};
    return std::make_unique<TestWorld>(options);
}

void TestMap::writeTypes(const DataDirectory& directory)
{
    const auto feature = [&directory](const std::string& name, const std::string& body) {
        directory.write("Features/" + name + ".xml", "<feature " + body);
    };
    feature("Forest", R"(category="Forest" blockingSight="1">
	<modifiers><modifier><effects><movementCost add="1"/></effects></modifier></modifiers>
</feature>)");
    feature("Deposit", R"(category="Resource">
	<modifiers><modifier><effects><production add="1" mul="0.25"/><food add="1"/><buildingSlots add="1"/></effects></modifier></modifiers>
</feature>)");
    feature("Outpost", R"(category="Outpost"/>)");
    feature("WireWeed", R"(category="WireWeed"/>)");
    feature("GravityWaves", R"(category="GravityWaves"/>)");
    feature("Ruin", R"(category="HegemonRuins" explorable="1" exploreCooldown="2"/>)");
    feature("Cache", R"(category="HolySite" explorable="1" removeOnExplore="1"/>)");
    feature("Trove", R"(category="HolySite" explorable="1" removeOnExplore="1">
	<rewards><biomass amount="5"/><ore amount="20"/></rewards>
</feature>)");
    feature("Grove", R"(category="Forest">
	<areas><area affects="Tile" radius="1" excludeRadius="0"><modifiers><modifier><effects><food add="1"/></effects></modifier></modifiers></area></areas>
</feature>)");
    feature("Plain", R"(category="Ground">
	<modifiers><modifier><effects><buildingSlots add="3"/></effects></modifier></modifiers>
</feature>)");
    feature("Beacon", R"(category="None" ambientSound="Ambient/Beacon" ambientSoundLayer="2" ambientSoundPriority="5"/>)");
    feature("TestersCity", R"(category="Building"/>)");
    feature("GrowersCity", R"(category="Building"/>)");
    feature("Bedrock", R"(category="Bedrock"/>)");
    directory.write("Traits/Mire.xml", R"(<trait category="Debuff">
	<modifiers><modifier><effects><movementCost add="1"/></effects></modifier></modifiers>
</trait>)");
    directory.write("Factions/Testers.xml", R"(<faction food="1" ore="1" production="1"/>)");
    directory.write("Factions/Growers.xml", R"(<faction biomass="1" food="1"/>)");
    directory.write("Units/Trooper.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><movementMax add="4"/><hitpointsMax add="9"/><cargoSlotsRequired add="1"/></effects></modifier></modifiers>
	<actions><move/></actions>
</unit>)");
    directory.write("Units/Transport.xml", R"(<unit faction="Testers">
	<modifiers><modifier><effects><movementMax add="4"/><cargoSlots add="2"/></effects></modifier></modifiers>
	<actions><move/></actions>
</unit>)");
    directory.write("Weapons/Rifle.xml", R"(<weapon>
	<modifiers><modifier><effects><rangeMax add="1"/><damage add="3"/><accuracy add="6"/><attacks add="1"/></effects></modifier></modifiers>
</weapon>)");
    directory.write("Weapons/Blade.xml", R"(<weapon>
	<modifiers><modifier><effects><damage add="5"/><accuracy add="6"/><attacks add="1"/></effects></modifier></modifiers>
</weapon>)");
}

} // namespace brennix::test

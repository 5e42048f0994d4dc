#include "Brennix/World/Generator/WorldGenerator.h"

#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Generator/Artefacts.h"
#include "Brennix/World/Generator/Brushes.h"
#include "Brennix/World/Generator/Climates.h"
#include "Brennix/World/Generator/Ecoregions.h"
#include "Brennix/World/Generator/Forests.h"
#include "Brennix/World/Generator/HegemonRuins.h"
#include "Brennix/World/Generator/HolySites.h"
#include "Brennix/World/Generator/LandMass.h"
#include "Brennix/World/Generator/LumveyGates.h"
#include "Brennix/World/Generator/OssurnTombs.h"
#include "Brennix/World/Generator/PlayerStarterUnits.h"
#include "Brennix/World/Generator/Rivers.h"
#include "Brennix/World/Generator/Rocks.h"
#include "Brennix/World/Generator/SpecialFeatures.h"
#include "Brennix/World/Generator/Wildlife.h"
#include "Brennix/World/Generator/WireWeed.h"
#include "Brennix/World/Generator/ZuboidFungus.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Random.h"

#include <memory>

namespace brennix::world::generator {

void WorldGenerator::generate()
{
    ferun::core::Random::seed(world.getWorldParameters().seed);
    starterGroups.clear();
    artefacts.clear();
    wildlife.clear();
    playerWithoutStart = nullptr;
    createTiles();
    createNeutralPlayer();
    world.getTileManager().updateTiles();
    world.initializePathfinders();

    // Each step sees what the earlier ones made; the tombs, gates and start tiles are read by
    // later steps, so those three live to the end.
    const auto run = [this]<typename Step>(Step&& step) { step.generate(); };
    run(LandMass(world));
    run(Climates(world));
    run(Ecoregions(world));
    run(Rivers(world));
    run(SpecialFeatures(world));
    OssurnTombs tombs(world);
    tombs.generate();
    LumveyGates gates(world);
    gates.generate();
    run(Forests(world));
    run(WireWeed(world, tombs, gates));
    run(ZuboidFungus(world));
    run(Brushes(world));
    run(Rocks(world));
    run(HegemonRuins(world));
    run(HolySites(world));
    PlayerStarterUnits starts(world);
    starts.generate();
    starterGroups = starts.getGroups();
    // Artefacts and wildlife keep their distance from every start: without all of them there is
    // nothing to measure by, and the game will not be played anyway.
    playerWithoutStart = starts.findUnplacedPlayer();
    if (playerWithoutStart != nullptr) {
        return;
    }
    Artefacts guarded(world, tombs, starts, gates);
    guarded.generate();
    artefacts = guarded.getPlacements();
    Wildlife packs(world, world.getPlayerManager().findNeutral(), starts);
    packs.applyBlueprint(world.getBlueprintManager().get("WorldGenerator/Wildlife", true));
    packs.generate();
    wildlife = packs.getPlacements();
}

void WorldGenerator::createTiles()
{
    const ferun::core::Vector& dimension = world.getWorldParameters().getSizes().getActive().getDimension();
    TileManager& tiles = world.getTileManager();
    for (float row = 0.0f; row < dimension.y; row += 1.0f) {
        for (float column = 0.0f; column < dimension.x; column += 1.0f) {
            Tile& tile = *tiles.add(std::make_unique<Tile>(world));
            tile.setPosition(ferun::core::Vector(column, row, 0.0f, 1.0f));
        }
    }
}

void WorldGenerator::createNeutralPlayer()
{
    auto made = std::make_unique<Player>(world, &world.getFactionManager().get("Neutral", true));
    made->setName(world.getLanguage().get("GUI/AI", true));
    Player& neutral = *world.getPlayerManager().add(std::move(made));
    neutral.setColor(ferun::core::Vector(0.5f, 0.5f, 0.5f, 1.0f));
    neutral.setComputer(true);
    neutral.setHuman(false);
    neutral.updateTurnGroup();
    // The flag that makes two neutral players allies.
    neutral.setNeutral(true);
    neutral.setAllianceMember(true);
    world.getTileManager().forEach([&neutral](Tile& tile) {
        neutral.setExplored(tile);
        neutral.setVisible(tile);
    });
}

} // namespace brennix::world::generator

namespace brennix::world {

std::unique_ptr<MapGeneration> MapGeneration::create(World& world)
{
    return std::make_unique<generator::WorldGenerator>(world);
}

// The world hands its generator out as what it is to the callers that include it.
generator::WorldGenerator& World::getWorldGenerator() const
{
    return static_cast<generator::WorldGenerator&>(*worldGenerator);
}

} // namespace brennix::world

#include "Brennix/World/AI/PlayerStrategy.h"

#include "Brennix/Constants.h"
#include "Brennix/World/AI/ThreatSources.h"
#include "Brennix/World/AI/TileRecordPass.h"
#include "Brennix/World/AI/UnitStrengths.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/Attribute.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/AI/CityStrategy.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/AI/ModifiersScore.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Vector.h"
#include "Ferun/Core/XMLResource.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brennix::world::ai {

namespace {

const std::string ghollari = "Ghollari";
// How much stronger than the main enemy's army the player's must be to march on its headquarters.
constexpr double marchStrengthRatio = 1.2;
// The march ring reaches out to 5 while it has twice as many tiles as the army has units (the
// ring's tiles beyond 2, about 70, many of them water or taken), further for a larger army, to 8
// at most: a late game's army of a hundred units found every tile of a ring out to 5 claimed, and
// most of it stood where it was.
constexpr std::uint32_t narrowestMarchRange = 5;
constexpr std::uint32_t widestMarchRange = 8;

std::uint32_t marchRangeFor(std::size_t armyUnits)
{
    std::uint32_t range = narrowestMarchRange;
    const auto ringTiles = [](std::uint32_t reach) {
        const std::uint32_t inner = PlayerStrategy::marchRingExclusion;
        return std::size_t{3} * reach * (reach + 1) - std::size_t{3} * inner * (inner + 1);
    };
    while (range < widestMarchRange && ringTiles(range) < 2 * armyUnits) {
        ++range;
    }
    return range;
}

std::string nameOf(const Faction* faction)
{
    return faction != nullptr ? faction->ferun::core::XMLResource::getName() : std::string();
}

// The unit's type carries the trait (a unit made bare for loading or a preview may lack its
// type's traits, so the type is asked).
bool typeHasTrait(const Unit& unit, const std::string& name)
{
    const UnitType* type = unit.findType();
    return type != nullptr && type->hasTrait(name);
}

// A city's headquarters unit, or a unit of a headquarters type not yet settled.
bool isHeadquartersUnit(const Unit& unit)
{
    return unit.isHeadquarters() || typeHasTrait(unit, brennix::trait::headquarters);
}

double ratio(double own, double enemy)
{
    if (own == 0.0 && enemy == 0.0) {
        return 0.5;
    }
    return own / (own + enemy);
}

// Rounded to the nearest whole grid position, halves away from zero.
ferun::core::Vector roundPosition(const ferun::core::Vector& position)
{
    return {std::round(position.x), std::round(position.y), std::round(position.z), 1.0f};
}

} // namespace

PlayerStrategy::PlayerStrategy(Player& player) : player(player) { weights.fill(0.5); }

double PlayerStrategy::getOwnWeight(std::size_t number) const
{
    FERUN_ASSERT(number >= 1 && number <= weightCount);
    return weights[number - 1];
}

void PlayerStrategy::setWeight(std::size_t number, double value)
{
    FERUN_ASSERT(number >= 1 && number <= weightCount);
    weights[number - 1] = value;
}

double PlayerStrategy::getDifficultyLoyaltyModifier(const Player& owner)
{
    const auto& options = owner.getWorld().getWorldParameters().getDifficulties().getOptions();
    if (options.empty()) {
        return 0.0;
    }
    return options[std::min<std::size_t>(owner.getDifficulty(), options.size() - 1)].getLoyaltyModifier();
}

double PlayerStrategy::getResourceWeight(double stock, double income, double pooling, double production)
{
    const double target = pooling * std::max(6.0, production);
    // Nothing is pooled of the resource: there is no target to fall short of.
    if (!(target != 0.0)) {
        return 0.0;
    }
    const double weight = 0.67 * (target - income) / target + 0.33 * (5.0 * target - stock) / (5.0 * target);
    if (!std::isfinite(weight)) {
        return 0.0;
    }
    return std::clamp(weight, 0.0, 1.0);
}

double PlayerStrategy::getStrength(const Unit& unit) { return UnitStrengths::of(unit); }

// -- The update ---------------------------------------------------------------------------------

void PlayerStrategy::update()
{
    updateCityStrategies();
    updateAfterCities();
}

void PlayerStrategy::updateCityStrategies()
{
    for (City* city : player.getCities()) {
        city->getStrategy().update();
    }
}

void PlayerStrategy::updateAfterCities()
{
    if (tileData.size() != player.getWorld().getTileManager().getAllocatedSize()) {
        resizeTileData();
    }
    const std::vector<City*> cities = player.getCities();
    updateWeights();
    setTileData();
    updateMainEnemy();
    updateFront();
    for (City* city : cities) {
        city->getStrategy().updateTiles();
    }
    updateTileLists();
}

void PlayerStrategy::updateWeights()
{
    World& world = player.getWorld();
    const Faction* faction = player.findFaction();
    const std::vector<City*> cities = player.getCities();

    weights[Weights::buildingSlots - 1] = 0.0;
    weights[Weights::construction - 1] = 0.0;
    weights[Weights::influenceRadius - 1] = 0.0;
    weights[Weights::loyalty - 1] = 0.0;

    // Housing is the upgrade a player wants when its first cities start to fill up.
    std::uint64_t population = 0;
    for (const City* city : cities) {
        population += city->getResources().getPopulation();
    }
    const Upgrade* housing =
        faction != nullptr ? world.getUpgradeManager().find(nameOf(faction) + "/Housing") : nullptr;
    const bool hasHousing = housing != nullptr && player.getUpgrades().contains(*housing);
    weights[Weights::populationLimit - 1] = population >= 4 && population <= 6 && !hasHousing ? 0.75 : 0.0;

    double minLoyalty = std::numeric_limits<double>::max();
    for (const City* city : cities) {
        const CityStrategy& strategy = city->getStrategy();
        for (const std::size_t number : {CityStrategy::tileAcquisitionNumber, CityStrategy::constructionNumber,
                                         CityStrategy::influenceRadiusNumber, CityStrategy::loyaltyNumber,
                                         CityStrategy::populationLimitNumber}) {
            weights[number - 1] = std::max(weights[number - 1], strategy.getWeight(number));
        }
        minLoyalty = std::min(
            minLoyalty, resource::get<resource::Loyalty>(resource::block<resource::Resources>(city->getResources())));
    }

    // What the player's buildings make: production, and what each kind of production they offer.
    enum Capacity : std::size_t {
        aircraftCapacity,
        colonizersCapacity,
        heroesCapacity,
        infantryCapacity,
        researchCapacity,
        supportCapacity,
        vehiclesCapacity,
        capacityCount
    };
    static constexpr std::array<AttributeKind, capacityCount> capacityKinds{
        AttributeKind::IncreaseAircraftProductionScore, AttributeKind::IncreaseColonizersProductionScore,
        AttributeKind::IncreaseHeroesProductionScore,   AttributeKind::IncreaseInfantryProductionScore,
        AttributeKind::IncreaseResearchScore,           AttributeKind::IncreaseSupportProductionScore,
        AttributeKind::IncreaseVehiclesProductionScore,
    };
    std::array<double, capacityCount> capacity{};
    double production = 0.0;
    world.getBuildingManager().forEach([&](const Building& building) {
        if (&building.getPlayer() != &player) {
            return;
        }
        const BuildingType& type = building.getType();
        production += type.getAttributeValue<attribute::Production>();
        for (std::size_t kind = 0; kind < capacityCount; ++kind) {
            capacity[kind] += getModifiersValue(type.getStrategyModifiers(), capacityKinds[kind]);
        }
    });

    const resource::PlayerResources& resources = player.getResources();
    const auto& income = resource::block<resource::Resources>(resources);
    const auto resourceWeight = [&](bool used, double stock, double perTurn, double pooling) {
        return used ? getResourceWeight(stock, perTurn, pooling, production) : 0.0;
    };
    const bool known = faction != nullptr;
    weights[Weights::biomass - 1] =
        resourceWeight(known && faction->usesBiomass(), resources.getBiomass(),
                       resource::get<resource::BiomassPerTurn>(income), known ? faction->getBiomassPooling() : 0.0);
    weights[Weights::energy - 1] =
        resourceWeight(known && faction->usesEnergy(), resources.getEnergy(),
                       resource::get<resource::EnergyPerTurn>(income), known ? faction->getEnergyPooling() : 0.0);
    weights[Weights::food - 1] =
        resourceWeight(known && faction->usesFood(), resources.getFood(), resource::get<resource::FoodPerTurn>(income),
                       known ? faction->getFoodPooling() : 0.0);
    weights[Weights::influence - 1] = resourceWeight(known && faction->usesInfluence(), resources.getInfluence(),
                                                     resource::get<resource::InfluencePerTurn>(income),
                                                     known ? faction->getInfluencePooling() : 0.0);
    weights[Weights::ore - 1] =
        resourceWeight(known && faction->usesOre(), resources.getOre(), resource::get<resource::OrePerTurn>(income),
                       known ? faction->getOrePooling() : 0.0);
    weights[Weights::requisitions - 1] = resourceWeight(known && faction->usesRequisitions(),
                                                        resources.getRequisitions(),
                                                        resource::get<resource::RequisitionsPerTurn>(income),
                                                        known ? faction->getRequisitionsPooling() : 0.0);

    const double citiesWeight = minLoyalty - getDifficultyLoyaltyModifier(player) >= -1.0 ? 0.75 : 0.0;
    weights[Weights::cities - 1] = citiesWeight;
    weights[Weights::colonizersProduction - 1] = capacity[colonizersCapacity] == 0.0 ? std::max(0.5, citiesWeight) : 0.0;
    weights[Weights::heroesProduction - 1] = capacity[heroesCapacity] == 0.0 ? 0.5 : 0.0;

    // Production kinds the player has least of are wanted most; aircraft, research and support
    // count double, as their buildings offer less of them.
    const std::array<double, 5> offered{2.0 * capacity[aircraftCapacity], capacity[infantryCapacity], 2.0 * capacity[researchCapacity],
                                        2.0 * capacity[supportCapacity], capacity[vehiclesCapacity]};
    const double least = *std::min_element(offered.begin(), offered.end());
    const auto scarcity = [least](double value) { return 0.5 * std::pow(0.8, value - least); };
    weights[Weights::aircraftProduction - 1] = scarcity(offered[0]);
    weights[Weights::infantryProduction - 1] = scarcity(offered[1]);
    const Research& research = player.getResearch();
    weights[Weights::research - 1] =
        static_cast<double>(research.getUnlockedTier()) < static_cast<double>(research.getTiers().size()) - 1.0
            ? scarcity(offered[2])
            : 0.0;
    weights[Weights::supportProduction - 1] = scarcity(offered[3]);
    weights[Weights::vehiclesProduction - 1] = scarcity(offered[4]);

    // Units of the kinds the player can make are wanted a little more.
    const std::array<double, 5> makes{capacity[aircraftCapacity], capacity[heroesCapacity], capacity[infantryCapacity], capacity[supportCapacity],
                                      capacity[vehiclesCapacity]};
    const double most = *std::max_element(makes.begin(), makes.end());
    const std::array<std::size_t, 5> unitWeights{Weights::aircraft, Weights::heroes, Weights::infantry,
                                                 Weights::support, Weights::vehicles};
    for (std::size_t index = 0; index < unitWeights.size(); ++index) {
        weights[unitWeights[index] - 1] = most > 0.0 ? 0.45 + 0.1 * makes[index] / most : 0.5;
    }

    // The neutral player alone owns thousands of units of a few dozen types: they are walked
    // once, and each type is asked once.
    const std::vector<UnitTypeCount> unitTypes = countUnitTypes(player);

    // Gate factions settle with their own founding actions, not with colonizers.
    double colonizersWeight = std::max(0.5, citiesWeight);
    const std::string factionName = nameOf(faction);
    if (factionName == ghollari || factionName == brennix::faction::oravi) {
        colonizersWeight = 0.0;
    } else {
        for (const UnitTypeCount& counted : unitTypes) {
            if (getModifiersValue(counted.type->getStrategyModifiers(), AttributeKind::IncreaseColonizersScore) != 0.0) {
                colonizersWeight = 0.0;
                break;
            }
        }
    }
    weights[Weights::colonizers - 1] = colonizersWeight;
    rebuildUnitTypeFactors(player, unitTypes);
}

void PlayerStrategy::setTileData()
{
    const std::lock_guard<std::mutex> lock(mutex);
    ThreatSources threats;
    threats.reset(player.getWorld().getTileManager());
    TileRecordPass pass(*this, {}, &threats);
    const std::size_t count = pass.begin();
    std::vector<double> yields;
    pass.setRecords(0, count, yields);
    pass.setSurroundings(0, count);
    pass.end();
}

Player* PlayerStrategy::findMarchedOn(const Tile& home) const
{
    Player* owner = nullptr;
    const Unit* unit = home.getUnit();
    if (unit != nullptr && isHeadquartersUnit(*unit)) {
        owner = &unit->getPlayer();
    } else if (City* city = home.getCity(); city != nullptr && &city->getTile() == &home) {
        owner = &city->getPlayer();
    }
    return owner != nullptr && owner != &player && owner->isEnemy(player) && !owner->isLost() ? owner : nullptr;
}

void PlayerStrategy::updateMainEnemy()
{
    if (player.isNeutral()) {
        return;
    }
    // The city the army marched on in the last pass.
    Tile* const marchedOn = enemyHeadquartersTile;
    mainEnemy = nullptr;
    enemyHeadquartersTile = nullptr;
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    const std::vector<City*> cities = player.getCities();
    const TileManager& tiles = player.getWorld().getTileManager();
    // Every tile of a city's border names the same centre: each centre is measured once (a later
    // sighting of it could never be nearer than the first).
    std::vector<std::uint8_t> measured(tiles.getAllocatedSize(), 0);
    tiles.forEach([&](Tile& tile) {
        if (!player.hasExplored(tile)) {
            return;
        }
        // A rival's headquarters seen, or the border of a rival's city: the border tells where the
        // city stands even while its centre is still unseen, so an empire that never looked into
        // the last corner of the map still finds the last rival there.
        Tile* home = nullptr;
        Player* owner = nullptr;
        const Unit* unit = tile.getUnit();
        if (unit != nullptr && isHeadquartersUnit(*unit)) {
            home = &tile;
            owner = &unit->getPlayer();
        } else if (City* rival = tile.getCity(); rival != nullptr && &rival->getTile() != &tile) {
            home = &rival->getTile();
            owner = &rival->getPlayer();
        }
        if (home == nullptr || !owner->isEnemy(player) || home->getID() >= measured.size() || measured[home->getID()] != 0) {
            return;
        }
        measured[home->getID()] = 1;
        for (const City* city : cities) {
            const std::uint32_t distance = home->getDistance(city->getTile());
            if (distance < best) {
                best = distance;
                mainEnemy = owner;
                enemyHeadquartersTile = home;
            }
        }
    });
    // An army on its way keeps to the city it marches on while the city stands and its owner is
    // an enemy still in the game: chosen anew in every pass, the nearest of a rival's cities (or
    // of two rivals') changed every few turns late in a game, and the army turned about before it
    // ever arrived.
    if (Player* owner = marchedOn != nullptr ? findMarchedOn(*marchedOn) : nullptr) {
        mainEnemy = owner;
        enemyHeadquartersTile = marchedOn;
    }
    // March on it only with the stronger army: the player's units against the main enemy's, each
    // side without its headquarters and fortifications, which stay where they stand.
    if (mainEnemy != nullptr) {
        double own = 0.0;
        double enemy = 0.0;
        std::size_t army = 0;
        player.getWorld().getUnitManager().forEach([&](const Unit& unit) {
            if (unit.findTile() == nullptr || typeHasTrait(unit, brennix::trait::headquarters) ||
                typeHasTrait(unit, brennix::trait::fortification)) {
                return;
            }
            if (&unit.getPlayer() == &player) {
                own += getStrength(unit);
                ++army;
            } else if (&unit.getPlayer() == mainEnemy) {
                enemy += getStrength(unit);
            }
        });
        if (own < marchStrengthRatio * enemy || own == 0.0) {
            enemyHeadquartersTile = nullptr;
        }
        marchRange = marchRangeFor(army);
    }
}

void PlayerStrategy::updateFront()
{
    if (player.isNeutral()) {
        return;
    }
    frontTile = nullptr;
    homeTile = nullptr;
    threatened = false;
    // The centre of the allied forces weighted by strength, and the centre of the headquarters
    // weighted by their cities' people: positions summed in single precision as the grid keeps
    // them, the weights in double.
    ferun::core::Vector forces(0.0f, 0.0f, 0.0f, 1.0f);
    double strength = 0.0;
    ferun::core::Vector homes(0.0f, 0.0f, 0.0f, 1.0f);
    double people = 0.0;
    UnitManager& units = player.getWorld().getUnitManager();
    units.forEach([&](const Unit& unit) {
        const Tile* tile = unit.findTile();
        if (tile == nullptr || !unit.getPlayer().isAlly(player)) {
            return;
        }
        if (!typeHasTrait(unit, brennix::trait::fortification)) {
            const double value = getStrength(unit);
            forces += tile->getGridPosition() * static_cast<float>(value);
            strength += value;
        }
        if (&unit.getPlayer() == &player && typeHasTrait(unit, brennix::trait::headquarters)) {
            const TileData* record = findTileData(*tile);
            if (unit.getHitpoints() < unit.getHitpointsMax() ||
                (record != nullptr && !(record->ownStrengthNearby == 0.0 && record->enemyStrengthNearby == 0.0) &&
                 getStrengthRatio(*tile) < 0.5)) {
                threatened = true;
            }
            const City* city = unit.getCity();
            const double population = city != nullptr ? static_cast<double>(city->getResources().getPopulation()) : 0.0;
            homes += tile->getGridPosition() * static_cast<float>(population);
            people += population;
        }
    });
    const ferun::core::Vector centre =
        roundPosition(strength > 0.0 ? forces * static_cast<float>(1.0 / strength) : forces);
    const ferun::core::Vector home = roundPosition(people > 0.0 ? homes * static_cast<float>(1.0 / people) : homes);

    std::uint32_t nearest = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t nearestHome = std::numeric_limits<std::uint32_t>::max();
    units.forEach([&](const Unit& unit) {
        Tile* tile = unit.findTile();
        if (tile == nullptr || &unit.getPlayer() != &player) {
            return;
        }
        const std::uint32_t distance = tile->getDistance(centre);
        if (frontTile == nullptr || distance < nearest) {
            nearest = distance;
            frontTile = tile;
        }
        if (typeHasTrait(unit, brennix::trait::headquarters)) {
            const std::uint32_t fromHome = tile->getDistance(home);
            if (homeTile == nullptr || fromHome < nearestHome) {
                nearestHome = fromHome;
                homeTile = tile;
            }
        }
    });
}

void PlayerStrategy::updateTileLists()
{
    citySites.clear();
    interestTiles.clear();
    const TileManager& tiles = player.getWorld().getTileManager();
    tiles.forEach([&](Tile& tile) {
        if (tile.getID() >= tileData.size() || !player.hasExplored(tile)) {
            return;
        }
        const TileData& record = tileData[tile.getID()];
        if (record.citySiteScore > 0.0) {
            citySites.push_back(&tile);
        }
        if (record.needsAttention) {
            interestTiles.push_back(&tile);
        }
    });
    TileRecordPass::updateDeployTiles(*this);
}

// -- Readings -----------------------------------------------------------------------------------

double PlayerStrategy::getThreat(const Tile& tile) const
{
    double threat = 0.0;
    Unit* target = tile.getUnit();
    for (const Tile* near : tile.getNeighborsInRangeCached(threatReach)) {
        const Unit* unit = near->getUnit();
        if (unit != nullptr && unit->getPlayer().isEnemy(player) && unit->canAttack(*near, target, tile, false, false)) {
            threat += unit->getCurrentValue();
        }
    }
    return threat;
}

double PlayerStrategy::getStrengthRatio(const Tile& tile) const
{
    const TileData& record = getTileData(tile);
    return ratio(record.ownStrengthNearby, record.enemyStrengthNearby);
}

double PlayerStrategy::getMoveStrengthRatio(const Tile& from, const Tile& to) const
{
    const TileData& destination = getTileData(to);
    const double own = std::max(destination.ownStrengthNearby, getTileData(from).ownStrength);
    return ratio(own, destination.enemyStrengthNearby);
}

double PlayerStrategy::getTargetWeight(const Unit& unit, const Actor& target) const
{
    const Player& targetPlayer = target.getPlayer();
    if (unit.getQuestPlayer() != nullptr && unit.getQuestPlayer() != &targetPlayer) {
        return 0.1;
    }
    if (targetPlayer.isNeutral() || (mainEnemy != nullptr && mainEnemy != &targetPlayer)) {
        return 0.5;
    }
    return 1.0;
}

// -- Records ------------------------------------------------------------------------------------

const TileData& PlayerStrategy::getTileData(const Tile& tile) const
{
    FERUN_ASSERT(tile.getID() < tileData.size());
    return tileData[tile.getID()];
}

TileData& PlayerStrategy::getTileData(const Tile& tile)
{
    FERUN_ASSERT(tile.getID() < tileData.size());
    return tileData[tile.getID()];
}

const TileData* PlayerStrategy::findTileData(const Tile& tile) const
{
    return tile.getID() < tileData.size() ? &tileData[tile.getID()] : nullptr;
}

void PlayerStrategy::resizeTileData() { resizeTileData(player.getWorld().getTileManager().getAllocatedSize()); }

void PlayerStrategy::resizeTileData(std::size_t count)
{
    tileData.resize(count);
    siteRefusals.clear();
    const TileManager& tiles = player.getWorld().getTileManager();
    for (std::size_t id = 0; id < count; ++id) {
        tileData[id].tile = id < tiles.getAllocatedSize() ? tiles.find(static_cast<std::uint32_t>(id)) : nullptr;
    }
}

double PlayerStrategy::getTileValue(std::uint32_t tileID, std::size_t entry) const
{
    FERUN_ASSERT(entry < tileRecordSize);
    if (tileID >= tileData.size()) {
        return 0.0;
    }
    const TileData& record = tileData[tileID];
    const std::array<double, tileRecordSize> values{record.targetable, record.safety, record.outpostValue,
                                                    record.citySiteScore, record.enemyStrength};
    return values[entry];
}

void PlayerStrategy::setTileValue(std::uint32_t tileID, std::size_t entry, double value)
{
    FERUN_ASSERT(entry < tileRecordSize);
    FERUN_ASSERT(tileID < tileData.size());
    TileData& record = tileData[tileID];
    const std::array<double*, tileRecordSize> values{&record.targetable, &record.safety, &record.outpostValue,
                                                     &record.citySiteScore, &record.enemyStrength};
    *values[entry] = value;
}

// -- Unit types ---------------------------------------------------------------------------------

double PlayerStrategy::getUnitTypeFactor(const std::string& unitTypeName) const
{
    const auto found = unitTypeFactors.find(unitTypeName);
    return found != unitTypeFactors.end() ? found->second : 1.0;
}

std::vector<PlayerStrategy::UnitTypeCount> PlayerStrategy::countUnitTypes(const Player& owner)
{
    std::vector<UnitTypeCount> counts;
    std::size_t last = 0;
    owner.getWorld().getUnitManager().forEach([&](const Unit& unit) {
        if (&unit.getPlayer() != &owner) {
            return;
        }
        const UnitType* type = unit.findType();
        if (type == nullptr) {
            return;
        }
        // Units of one type often come one after another.
        if (last >= counts.size() || counts[last].type != type) {
            last = static_cast<std::size_t>(
                std::find_if(counts.begin(), counts.end(), [type](const UnitTypeCount& counted) { return counted.type == type; }) -
                counts.begin());
            if (last == counts.size()) {
                counts.push_back(UnitTypeCount{type, 0.0});
            }
        }
        if (type->getProductionWeight() > 0.0) {
            counts[last].share += 1.0 / type->getProductionWeight();
        }
    });
    return counts;
}

void PlayerStrategy::rebuildUnitTypeFactors(const Player& owner) { rebuildUnitTypeFactors(owner, countUnitTypes(owner)); }

void PlayerStrategy::rebuildUnitTypeFactors(const Player& owner, const std::vector<UnitTypeCount>& types)
{
    unitTypeFactors.clear();
    // Each unit's share goes to its type's count in unit order: summed by type, then entered by
    // name. Two types of one name would need their shares added in unit order, as they come.
    std::map<std::string, double> counts;
    for (const UnitTypeCount& counted : types) {
        if (!(counted.type->getProductionWeight() > 0.0)) {
            continue;
        }
        if (!counts.emplace(counted.type->getName(), counted.share).second) {
            counts.clear();
            owner.getWorld().getUnitManager().forEach([&](const Unit& unit) {
                const UnitType* type = unit.findType();
                if (&unit.getPlayer() == &owner && type != nullptr && type->getProductionWeight() > 0.0) {
                    counts[type->getName()] += 1.0 / type->getProductionWeight();
                }
            });
            break;
        }
    }
    if (counts.empty()) {
        return;
    }
    double smallest = counts.begin()->second;
    for (const auto& [name, count] : counts) {
        smallest = std::min(smallest, count);
    }
    for (const auto& [name, count] : counts) {
        unitTypeFactors[name] = std::pow(0.95, count - smallest + 1.0);
    }
}

} // namespace brennix::world::ai

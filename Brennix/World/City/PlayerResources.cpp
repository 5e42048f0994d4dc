#include "Brennix/World/Unit/PlayerResources.h"

#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/City/ResourceJobs.h"
#include "Brennix/World/Unit/ResourceYields.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitResources.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

namespace brennix::world::resource {

PlayerResources::PlayerResources(Player& player) : player(player) {}

PlayerResources::~PlayerResources() = default;

void PlayerResources::reset()
{
    block<Resources>(*this).clear();
    block<ResourcesFromAdjacentBuildings>(*this).clear();
    block<ResourcesFromBuildings>(*this).clear();
    block<ResourcesFromDestruction>(*this).clear();
    block<ResourcesFromFeatures>(*this).clear();
    block<ResourcesFromLoyalty>(*this).clear();
    block<ResourcesFromPopulation>(*this).clear();
    block<ResourcesFromShortage>(*this).clear();
    get<InfluencePerTurn>(block<ResourcesFromTiles>(*this)) = 0.0;
    get<Loyalty>(block<ResourcesFromTiles>(*this)) = 0.0;
    block<ResourcesFromUnits>(*this).clear();
    population = 0;
}

namespace {

// The attribute of an outpost tile for its owner, its multiplier left out: what the outpost
// itself adds.
template <typename A>
double outpostYield(const Tile& tile, const ModifierParameters& parameters)
{
    GenericAttribute<A> attribute(0.0);
    tile.modify(attribute, parameters);
    attribute.mult = 1.0;
    return attribute.getValue();
}

} // namespace

void PlayerResources::compute()
{
    World& world = worldOf(player);
    // The pools are made here, on the main thread, before any job asks for one.
    resourcePoolOf(world, 0);
    std::vector<Unit*> units;
    for (Unit* unit : unitsOf(player)) {
        if (!unit->isDead()) {
            units.push_back(unit);
        }
    }

    // 1. The outposts next to units that harvest them, each once, in tile id order.
    harvestedTiles.clear();
    for (Unit* unit : units) {
        if (unit->findTile() == nullptr || !unit->hasTrait("HarvestResourceFeatures")) {
            continue;
        }
        for (Tile* tile : unit->getTile().getNeighborsInRangeCached(1)) {
            if (tile != nullptr && tile->getPlayer() == &player && tile->getCity() == nullptr) {
                harvestedTiles.push_back(tile);
            }
        }
    }
    std::sort(harvestedTiles.begin(), harvestedTiles.end(),
              [](const Tile* a, const Tile* b) { return a->getID() < b->getID(); });
    harvestedTiles.erase(std::unique(harvestedTiles.begin(), harvestedTiles.end()), harvestedTiles.end());

    // 2.-3. The units on the first pool.
    reset();
    unitRecords.clear();
    std::vector<UnitResources*> records;
    for (Unit* unit : units) {
        unitRecords.push_back(std::make_unique<UnitResources>(*unit));
        records.push_back(unitRecords.back().get());
    }
    runJobs(resourcePoolOf(world, 0), records, &UnitResources::update, "unit");

    // 4.-5. The units' records, and what their traits add to every feature's yield.
    GenericAttribute<attribute::FlatResourcesFromFeatures> flat(0.0);
    for (std::size_t index = 0; index < units.size(); ++index) {
        block<Resources>(*this) += block<Resources>(*records[index]);
        block<ResourcesFromUnits>(*this) += block<ResourcesFromUnits>(*records[index]);
        const ModifierParameters parameters(*units[index]);
        units[index]->getTraits().modify(flat, parameters);
    }

    // 6.-7. The cities on the first pool; each runs its groups on the second.
    const std::vector<City*> cities = citiesOf(player);
    std::vector<CityResources*> ledgers;
    for (City* city : cities) {
        ledgers.push_back(&city->getResources());
    }
    runJobs(resourcePoolOf(world, 0), ledgers, &CityResources::compute, "city");
    for (std::size_t index = 0; index < cities.size(); ++index) {
        const CityResources& ledger = *ledgers[index];
        block<Resources>(*this) += block<Resources>(ledger);
        block<ResourcesFromAdjacentBuildings>(*this) += block<ResourcesFromAdjacentBuildings>(ledger);
        block<ResourcesFromBuildings>(*this) += block<ResourcesFromBuildings>(ledger);
        block<ResourcesFromDestruction>(*this) += block<ResourcesFromDestruction>(ledger);
        block<ResourcesFromFeatures>(*this) += block<ResourcesFromFeatures>(ledger);
        block<ResourcesFromLoyalty>(*this) += block<ResourcesFromLoyalty>(ledger);
        block<ResourcesFromPopulation>(*this) += block<ResourcesFromPopulation>(ledger);
        block<ResourcesFromShortage>(*this) += block<ResourcesFromShortage>(ledger);
        get<InfluencePerTurn>(block<ResourcesFromTiles>(*this)) += get<InfluencePerTurn>(block<ResourcesFromTiles>(ledger));
        get<Loyalty>(block<ResourcesFromTiles>(*this)) += get<Loyalty>(block<ResourcesFromTiles>(ledger));
        population += ledger.getPopulation();
        cities[index]->modify(flat);
    }

    // 8. The outposts.
    const ModifierParameters parameters(player);
    auto addOutput = [&](auto quantity, double outpost) {
        using Q = decltype(quantity);
        GenericAttribute<attribute::FlatResourcesFromFeatures> scaled(0.0);
        scaled.add = flat.add;
        scaled.mult = flat.mult;
        scaled.mult2 = flat.mult2;
        scaled.min = flat.min;
        scaled.max = flat.max;
        scaled.value = outpost;
        const double y = finiteOrZero(scaled.getValue());
        get<Q>(block<ResourcesFromFeatures>(*this)) += y;
        get<Q>(block<Resources>(*this)) += y;
    };
    for (Tile* tile : tileManagerOf(world).getEntities()) {
        if (tile == nullptr || tile->getPlayer() != &player) {
            continue;
        }
        addOutput(BiomassPerTurn{}, outpostYield<attribute::Biomass>(*tile, parameters));
        addOutput(FoodPerTurn{}, outpostYield<attribute::Food>(*tile, parameters));
        addOutput(OrePerTurn{}, outpostYield<attribute::Ore>(*tile, parameters));
        addOutput(RequisitionsPerTurn{}, outpostYield<attribute::Requisitions>(*tile, parameters));
        addOutput(EnergyPerTurn{}, outpostYield<attribute::Energy>(*tile, parameters));
        addOutput(ResearchPerTurn{}, outpostYield<attribute::Research>(*tile, parameters));
        addOutput(InfluencePerTurn{}, outpostYield<attribute::Influence>(*tile, parameters));
    }

    // 9.
    markPlayerUpdated(player);
}

void PlayerResources::applyIncome()
{
    const Resources& totals = block<Resources>(*this);
    auto factor = [](double& shortageFactor, double stockpile, double income) {
        if (income + stockpile < 0.0) {
            shortageFactor = std::max(shortageFactor - shortageStep, shortageFloor);
        } else {
            shortageFactor = 1.0;
        }
    };
    factor(biomassShortageFactor, biomass, get<BiomassPerTurn>(totals));
    factor(energyShortageFactor, energy, get<EnergyPerTurn>(totals));
    factor(foodShortageFactor, food, get<FoodPerTurn>(totals));
    factor(influenceShortageFactor, influence, get<InfluencePerTurn>(totals));
    factor(oreShortageFactor, ore, get<OrePerTurn>(totals));
    factor(requisitionsShortageFactor, requisitions, get<RequisitionsPerTurn>(totals));

    const Faction& faction = factionOf(player);
    auto income = [this](double& stockpile, bool used, double perTurn, bool mayBeNegative, const char* name) {
        if (!used) {
            return;
        }
        double next = stockpile + finiteOrZero(perTurn);
        if (!mayBeNegative && next < 0.0) {
            next = 0.0;
        }
        set(stockpile, true, next, true, name);
    };
    income(biomass, faction.usesBiomass(), get<BiomassPerTurn>(totals), false, "Biomass");
    income(energy, faction.usesEnergy(), get<EnergyPerTurn>(totals), false, "Energy");
    income(food, faction.usesFood(), get<FoodPerTurn>(totals), false, "Food");
    income(influence, faction.usesInfluence(), get<InfluencePerTurn>(totals), true, "Influence");
    income(ore, faction.usesOre(), get<OrePerTurn>(totals), false, "Ore");
    income(requisitions, faction.usesRequisitions(), get<RequisitionsPerTurn>(totals), false, "Requisitions");
}

double PlayerResources::getShortageFactor(const AllResources& consumed) const
{
    double m = 1.0;
    if (get<BiomassPerTurn>(consumed) < 0.0) {
        m = std::min(m, biomassShortageFactor);
    }
    if (get<EnergyPerTurn>(consumed) < 0.0) {
        m = std::min(m, energyShortageFactor);
    }
    if (get<FoodPerTurn>(consumed) < 0.0) {
        m = std::min(m, foodShortageFactor);
    }
    if (get<InfluencePerTurn>(consumed) < 0.0) {
        m = std::min(m, influenceShortageFactor);
    }
    if (get<OrePerTurn>(consumed) < 0.0) {
        m = std::min(m, oreShortageFactor);
    }
    if (get<RequisitionsPerTurn>(consumed) < 0.0) {
        m = std::min(m, requisitionsShortageFactor);
    }
    return m;
}

void PlayerResources::set(double& stockpile, bool used, double value, bool notify, const char* name)
{
    if (!used) {
        return;
    }
    if (!std::isfinite(value)) {
        FERUN_LOG_WARNING(std::string("A stockpile of ") + name + " that is not a number was refused.");
        return;
    }
    const double old = stockpile;
    stockpile = value;
    if (notify) {
        World& world = worldOf(player);
        announcePlayerResourceChanged(world, player, value - old, name);
    }
}

void PlayerResources::setBiomass(double value, bool notify)
{
    set(biomass, factionOf(player).usesBiomass(), value, notify, "Biomass");
}

void PlayerResources::setEnergy(double value, bool notify)
{
    set(energy, factionOf(player).usesEnergy(), value, notify, "Energy");
}

void PlayerResources::setFood(double value, bool notify) { set(food, factionOf(player).usesFood(), value, notify, "Food"); }

void PlayerResources::setInfluence(double value, bool notify)
{
    set(influence, factionOf(player).usesInfluence(), value, notify, "Influence");
}

void PlayerResources::setOre(double value, bool notify) { set(ore, factionOf(player).usesOre(), value, notify, "Ore"); }

void PlayerResources::setRequisitions(double value, bool notify)
{
    set(requisitions, factionOf(player).usesRequisitions(), value, notify, "Requisitions");
}

void PlayerResources::setResearch(double value, bool notify)
{
    set(research, factionOf(player).usesResearch(), value, notify, "Research");
}

void PlayerResources::serialize(ferun::core::Packet& packet) const
{
    for (double value : {biomass, biomassShortageFactor, energy, energyShortageFactor, food, foodShortageFactor,
                         influence, influenceShortageFactor, ore, oreShortageFactor, requisitions,
                         requisitionsShortageFactor, research}) {
        packet.encode(value);
    }
}

void PlayerResources::deserialize(ferun::core::Packet& packet)
{
    double values[13] = {};
    for (double& value : values) {
        packet.decode(value);
    }
    if (!packet.isValid()) {
        return;
    }
    for (std::size_t index = 0; index < 13; ++index) {
        const bool factor = index % 2 == 1 && index < 12;
        if (!std::isfinite(values[index]) ||
            (factor && (values[index] < shortageFloor || values[index] > 1.0))) {
            packet.invalidate("Player resources hold a value that is not a number or a shortage factor outside "
                              "0.5 to 1.");
            return;
        }
    }
    biomass = values[0];
    biomassShortageFactor = values[1];
    energy = values[2];
    energyShortageFactor = values[3];
    food = values[4];
    foodShortageFactor = values[5];
    influence = values[6];
    influenceShortageFactor = values[7];
    ore = values[8];
    oreShortageFactor = values[9];
    requisitions = values[10];
    requisitionsShortageFactor = values[11];
    research = values[12];
}

} // namespace brennix::world::resource

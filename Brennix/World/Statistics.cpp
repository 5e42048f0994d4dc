#include "Brennix/World/Statistics.h"

#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/City/Technology.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitMessage.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace brennix::world {

namespace {

// From here on the record holds the tables.
const ferun::core::Version& tablesVersion()
{
    static const ferun::core::Version version("1.6.5");
    return version;
}

// Here a retired 8-byte field left the record and the broken-unit flag joined it.
const ferun::core::Version& brokenUnitVersion()
{
    static const ferun::core::Version version("1.11.0");
    return version;
}

void encodeSeries(ferun::core::Packet& packet, const std::vector<double>& series) { packet.encode(series); }

bool decodeSeries(ferun::core::Packet& packet, std::vector<double>& series)
{
    series.resize(packet.readCount(sizeof(double)));
    for (double& value : series) {
        packet.decode(value);
    }
    return packet.isValid();
}

template <typename Value>
void encodeTable(ferun::core::Packet& packet, const std::map<std::string, Value>& table)
{
    packet.encode(static_cast<std::uint32_t>(table.size()));
    for (const auto& [key, value] : table) {
        packet.encode(key);
        packet.encode(value);
    }
}

// An entry is at least the key's terminator and its value.
template <typename Value>
bool decodeTable(ferun::core::Packet& packet, std::map<std::string, Value>& table)
{
    table.clear();
    const std::uint32_t count = packet.readCount(1 + sizeof(Value));
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::string key;
        Value value{};
        packet.decode(key);
        packet.decode(value);
        if (packet.isValid()) {
            table[key] = value;
        }
    }
    return packet.isValid();
}

// Entry i divided by the largest value any player that is not neutral reached in the same
// series; 0 when nothing is above 0.
std::vector<double> normalize(const std::vector<double>& series, const World& world,
                              const std::function<std::vector<double>(const Statistics&)>& seriesOf)
{
    double largest = 0.0;
    world.getPlayerManager().forEach([&largest, &seriesOf](const Player& player) {
        if (!player.isNeutral()) {
            for (const double value : seriesOf(player.getStatistics())) {
                if (std::isfinite(value)) {
                    largest = std::max(largest, value);
                }
            }
        }
    });
    std::vector<double> chart;
    chart.reserve(series.size());
    for (const double value : series) {
        chart.push_back(largest > 0.0 && value > 0.0 && std::isfinite(value) ? value / largest : 0.0);
    }
    return chart;
}

} // namespace

Statistics::Statistics(Player& player) : player(player)
{
    World& world = player.getWorld();
    world.getBuildingManager().getListeners().add(*this);
    world.getPlayerManager().getListeners().add(*this);
    world.getTileManager().getListeners().add(*this);
    world.getTraitManager().getListeners().add(*this);
    world.getUnitManager().getListeners().add(*this);
    world.getListeners().add(*this);
}

Statistics::~Statistics() = default;

bool Statistics::isReplaying() const
{
    const World& world = player.getWorld();
    return world.isLoadedFromSave() && world.isSendingCreationMessages();
}

void Statistics::onMessage(const BuildingAddedMessage& message)
{
    if (isReplaying()) {
        return;
    }
    const Building& building = message.getEntity();
    if (&building.getPlayer() == &player) {
        ++buildingsAdded[building.getType().getName()];
    }
}

void Statistics::onMessage(const UnitAddedMessage& message)
{
    if (isReplaying()) {
        return;
    }
    const Unit& unit = message.getEntity();
    if (unit.findType() == nullptr) {
        return;
    }
    if (unit.findOwner() == &player) {
        ++unitsAdded[unit.getType().getName()];
    }
}

void Statistics::onMessage(const UnitRemovedMessage& message)
{
    // A game being cleared takes every unit away: nobody lost them.
    const World& world = player.getWorld();
    if (!world.isLive() || world.isClearing()) {
        return;
    }
    const Unit& unit = message.getEntity();
    if (unit.findType() == nullptr) {
        return;
    }
    if (unit.findOwner() == &player) {
        ++unitsLost[unit.getType().getName()];
        return;
    }
    const Actor* killer = unit.getLastHitpointsSource() != nullptr ? unit.getLastHitpointsSource() : &unit;
    if (unit.isDead() && killer->findPlayer() == &player) {
        ++unitsKilled[unit.getType().getName()];
    }
}

void Statistics::onMessage(const UnitHitpointsChangedMessage& message)
{
    const double change = message.getChange();
    if (!(change < 0.0)) {
        return;
    }
    const Unit& unit = message.getEntity();
    if (unit.findType() == nullptr) {
        return;
    }
    const std::string& type = unit.getType().getName();
    if (message.getSource().findPlayer() == &player) {
        damageDealt[type] -= change;
    }
    if (unit.findPlayer() == &player) {
        damageTaken[type] -= change;
    }
}

void Statistics::onMessage(const PlayerResourcesChangedMessage& message)
{
    const double change = message.getChange();
    if (message.findEntity() == &player && change > 0.0 && std::isfinite(change)) {
        resourcesGained[message.getResource()] += change;
    }
}

void Statistics::onMessage(const TraitAddedMessage& message)
{
    const Trait& trait = message.getEntity();
    if (trait.getSourcePlayer() == &player && trait.getType().getName() == "Broken") {
        brokeUnit = true;
    }
}

void Statistics::onMessage(const WorldProcessingCompleteMessage& message)
{
    if (&message.getPlayer() != &player) {
        return;
    }
    using namespace resource;
    const Resources& income = player.getResources();
    double economyValue = get<BiomassPerTurn>(income) + get<EnergyPerTurn>(income) + get<FoodPerTurn>(income) +
                          get<InfluencePerTurn>(income) + get<OrePerTurn>(income) + get<RequisitionsPerTurn>(income) +
                          get<ResearchPerTurn>(income);
    double militaryValue = 0.0;
    player.getWorld().getUnitManager().forEach([&](const Unit& unit) {
        if (unit.isDead() || unit.findPlayer() != &player) {
            return;
        }
        // Upkeep attributes are costs, negative yields: the economy counts their amount.
        economyValue -= unit.getAttributeValue<attribute::BiomassUpkeep>() + unit.getAttributeValue<attribute::EnergyUpkeep>() +
                        unit.getAttributeValue<attribute::FoodUpkeep>() + unit.getAttributeValue<attribute::InfluenceUpkeep>() +
                        unit.getAttributeValue<attribute::OreUpkeep>() +
                        unit.getAttributeValue<attribute::RequisitionsUpkeep>();
        militaryValue += unit.getCurrentValue();
    });
    double researchValue = 0.0;
    for (const Technology* technology : player.getResearch().getTechnologies()) {
        if (technology != nullptr && player.getUpgrades().contains(technology->getUpgrade())) {
            researchValue += technology->getResearchCost();
        }
    }
    economy.push_back(economyValue);
    military.push_back(militaryValue);
    research.push_back(researchValue);
}

void Statistics::serialize(ferun::core::Packet& packet) const
{
    const World& world = player.getWorld();
    if (world.getSerializerPass() != 1) {
        return;
    }
    const ferun::core::Version& version = world.getSerializerVersion();
    encodeSeries(packet, economy);
    encodeSeries(packet, military);
    encodeSeries(packet, research);
    if (version >= tablesVersion()) {
        encodeTable(packet, buildingsAdded);
        encodeTable(packet, damageDealt);
        encodeTable(packet, damageTaken);
        // An older layout is written whole, its retired field as zero, so its reader stays in step.
        if (version < brokenUnitVersion()) {
            packet.encode(0.0);
        }
        encodeTable(packet, resourcesGained);
        encodeTable(packet, unitsAdded);
        encodeTable(packet, unitsKilled);
        encodeTable(packet, unitsLost);
    }
    if (version >= brokenUnitVersion()) {
        packet.encode(brokeUnit);
    }
}

void Statistics::deserialize(ferun::core::Packet& packet)
{
    const World& world = player.getWorld();
    if (world.getSerializerPass() != 1) {
        return;
    }
    const ferun::core::Version& version = world.getSerializerVersion();
    std::vector<double> nextEconomy;
    std::vector<double> nextMilitary;
    std::vector<double> nextResearch;
    std::map<std::string, std::uint32_t> nextBuildingsAdded;
    std::map<std::string, double> nextDamageDealt;
    std::map<std::string, double> nextDamageTaken;
    std::map<std::string, double> nextResourcesGained;
    std::map<std::string, std::uint32_t> nextUnitsAdded;
    std::map<std::string, std::uint32_t> nextUnitsKilled;
    std::map<std::string, std::uint32_t> nextUnitsLost;
    bool nextBrokeUnit = false;
    if (!decodeSeries(packet, nextEconomy) || !decodeSeries(packet, nextMilitary) || !decodeSeries(packet, nextResearch)) {
        return;
    }
    if (version >= tablesVersion()) {
        if (!decodeTable(packet, nextBuildingsAdded) || !decodeTable(packet, nextDamageDealt) ||
            !decodeTable(packet, nextDamageTaken)) {
            return;
        }
        if (version < brokenUnitVersion()) {
            double retired = 0.0;
            packet.decode(retired);
        }
        if (!decodeTable(packet, nextResourcesGained) || !decodeTable(packet, nextUnitsAdded) ||
            !decodeTable(packet, nextUnitsKilled) || !decodeTable(packet, nextUnitsLost)) {
            return;
        }
    }
    if (version >= brokenUnitVersion()) {
        packet.decode(nextBrokeUnit);
    }
    if (!packet.isValid()) {
        return;
    }
    economy = std::move(nextEconomy);
    military = std::move(nextMilitary);
    research = std::move(nextResearch);
    buildingsAdded = std::move(nextBuildingsAdded);
    damageDealt = std::move(nextDamageDealt);
    damageTaken = std::move(nextDamageTaken);
    resourcesGained = std::move(nextResourcesGained);
    unitsAdded = std::move(nextUnitsAdded);
    unitsKilled = std::move(nextUnitsKilled);
    unitsLost = std::move(nextUnitsLost);
    brokeUnit = nextBrokeUnit;
}

std::vector<double> Statistics::getEconomyChart() const
{
    return normalize(economy, player.getWorld(), [](const Statistics& statistics) { return statistics.economy; });
}

std::vector<double> Statistics::getMilitaryChart() const
{
    return normalize(military, player.getWorld(), [](const Statistics& statistics) { return statistics.military; });
}

std::vector<double> Statistics::getResearchChart() const
{
    return normalize(research, player.getWorld(), [](const Statistics& statistics) { return statistics.research; });
}

std::vector<double> Statistics::getTotals() const
{
    std::vector<double> totals;
    const std::size_t turns = std::min({economy.size(), military.size(), research.size()});
    for (std::size_t turn = 0; turn < turns; ++turn) {
        totals.push_back((4.0 * military[turn] + economy[turn] + 0.05 * research[turn]) / 3.0);
    }
    return totals;
}

std::vector<double> Statistics::getTotalChart() const
{
    return normalize(getTotals(), player.getWorld(), [](const Statistics& statistics) { return statistics.getTotals(); });
}

} // namespace brennix::world

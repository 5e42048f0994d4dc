#include "Brennix/World/Player.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/Faction.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/PlayerResources.h"
#include "Brennix/World/Research.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"

#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/PlayerRelations.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>

namespace brennix::world {

namespace ai {

double PlayerStrategy::getWeight(std::size_t number) const
{
    FERUN_ASSERT(number >= 1 && number <= weightCount);
    return weights[number - 1];
}

void PlayerStrategy::setWeight(std::size_t number, double value)
{
    FERUN_ASSERT(number >= 1 && number <= weightCount);
    weights[number - 1] = value;
}

double PlayerStrategy::getTileValue(std::uint32_t tileID, std::size_t entry) const
{
    FERUN_ASSERT(entry < tileRecordSize);
    const auto found = tileRecords.find(tileID);
    return found == tileRecords.end() ? 0.0 : found->second[entry];
}

void PlayerStrategy::setTileValue(std::uint32_t tileID, std::size_t entry, double value)
{
    FERUN_ASSERT(entry < tileRecordSize);
    tileRecords[tileID][entry] = value;
}

} // namespace ai

Player::Player(World& world, const Faction* faction)
    : Actor(world), Upgradable(world), faction(faction),
      research(std::make_unique<Research>(*this)), resources(std::make_unique<resource::PlayerResources>(*this)),
      relations(std::make_unique<PlayerRelations>(*this)), strategy(std::make_unique<ai::PlayerStrategy>())
{
}

void Player::onUpdated()
{
    World& world = getWorld();
    if (world.isLive() && world.getPlayerManager().find(getID()) == this) {
        world.getPlayerManager().getListeners().send(PlayerUpdatedMessage(*this, world));
    }
    updated = false;
}

void Player::processTurn()
{
    Actor::processTurn();
    resources->compute();
    resourcesChanged = false;
    resources->applyIncome();
    research->processTurn();
}

void Player::onUpgradeAdded(const Upgrade& upgrade)
{
    if (neutral) {
        return;
    }
    Actor::onUpgradeAdded(upgrade);
    for (City* city : getCities()) {
        city->onUpgradeAdded(upgrade);
    }
    for (Unit* unit : getUnits()) {
        unit->onUpgradeAdded(upgrade);
    }
}

void Player::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (faction != nullptr) {
        faction->modify(attribute, parameters);
    }
    getTraits().modify(attribute, parameters);
}

void Player::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(const_cast<Player*>(this));
    modify(attribute, parameters);
}

std::vector<City*> Player::getCities() const
{
    std::vector<City*> cities;
    for (City* city : getWorld().getCityManager().getEntities()) {
        if (city != nullptr && city->findPlayer() == this) {
            cities.push_back(city);
        }
    }
    return cities;
}

std::vector<Unit*> Player::getUnits() const
{
    std::vector<Unit*> units;
    for (Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (unit != nullptr && unit->findPlayer() == this) {
            units.push_back(unit);
        }
    }
    return units;
}

double Player::getPopulationShortageFactor() const
{
    const Faction& own = getFaction();
    double factor = 1.0;
    if (own.usesBiomass()) {
        factor = resources->getBiomassShortageFactor();
    } else if (own.usesFood()) {
        factor = resources->getFoodShortageFactor();
    } else if (own.usesRequisitions()) {
        factor = resources->getRequisitionsShortageFactor();
    }
    if (own.isInfluencePopulationUpkeep()) {
        factor *= resources->getInfluenceShortageFactor();
    }
    if (own.isOrePopulationUpkeep()) {
        factor *= resources->getOreShortageFactor();
    }
    return factor;
}

Player::~Player() = default;

bool Player::meetsTraitRequirements(const Trait& trait) const { return trait.requiredUpgradesMet(getUpgrades()); }

const Faction& Player::getFaction() const
{
    FERUN_ASSERT(faction);
    return *faction;
}

bool Player::isAlly(const Player& other) const
{
    return relations->isAlly(&other);
}

namespace {

bool isSet(const std::vector<std::uint8_t>& set, const Tile& tile)
{
    const std::uint32_t id = tile.getID();
    return id < set.size() && set[id] != 0;
}

void assign(std::vector<std::uint8_t>& set, const Tile& tile, bool value)
{
    const std::uint32_t id = tile.getID();
    FERUN_ASSERT(id != ferun::core::Entity::noID);
    if (id >= set.size()) {
        if (!value) {
            return;
        }
        set.resize(static_cast<std::size_t>(id) + 1, 0);
    }
    set[id] = value ? 1 : 0;
}

} // namespace

bool Player::hasExplored(const Tile& tile) const { return isSet(explored, tile); }
bool Player::isVisible(const Tile& tile) const { return isSet(visible, tile); }
void Player::setExplored(const Tile& tile, bool value) { assign(explored, tile, value); }
void Player::setVisible(const Tile& tile, bool value) { assign(visible, tile, value); }

void Player::invalidateAllPlayersVisibility() const
{
    getWorld().getPlayerManager().invalidateAllPlayersVisibility();
}

void Player::updateTurnGroup()
{
    const parameter::WorldParameters& parameters = getWorld().getWorldParameters();
    turnGroup = computer ? 1 : 0;
    if (parameters.simultaneousTurns) {
        return;
    }
    turnGroup += team * 100;
    if (team != 0 && !computer && !parameters.isHotseat()) {
        return;
    }
    turnGroup += 2 * static_cast<std::int32_t>(getID());
}

void Player::setDifficulty(std::uint32_t index)
{
    const auto& options = getWorld().getWorldParameters().getDifficulties().getOptions();
    const auto last = options.empty() ? 0u : static_cast<std::uint32_t>(options.size() - 1);
    difficulty = std::min(index, last);
}

void Player::addBiomass(double amount)
{
    biomass += amount;
    updated = true;
}

} // namespace brennix::world

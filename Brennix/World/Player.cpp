#include "Brennix/World/Player.h"
#include "Brennix/World/City.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/Action/Action.h"
#include "Brennix/World/Action/Actions.h"
#include "Brennix/World/Faction.h"
#include "Brennix/World/GenericNotification.h"
#include "Brennix/World/NotificationManager.h"
#include "Brennix/World/PlayerLostNotification.h"
#include "Brennix/World/PlayerWonEliminationNotification.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/PlayerResources.h"
#include "Brennix/World/Quest/Quests.h"
#include "Brennix/World/Research.h"
#include "Brennix/World/Traits.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"

#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/PlayerRelations.h"
#include "Brennix/World/Tile.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/World.h"
#include "Brennix/World/WorldParameters.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"

#include <algorithm>
#include <limits>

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
    quests = std::make_unique<quest::Quests>(*this);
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
    quests->processTurn();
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
        faction->modifyAttribute(attribute, parameters);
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

void Player::addUnclaimedItem(Item& item)
{
    if (std::find(unclaimedItems.begin(), unclaimedItems.end(), &item) == unclaimedItems.end()) {
        unclaimedItems.push_back(&item);
    }
}

bool Player::takeUnclaimedItem(Item& item)
{
    const auto found = std::find(unclaimedItems.begin(), unclaimedItems.end(), &item);
    if (found == unclaimedItems.end()) {
        return false;
    }
    unclaimedItems.erase(found);
    return true;
}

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

void Player::revealTile(const Tile& tile)
{
    getWorld().getPlayerManager().forEach([this, &tile](Player& player) {
        if (&player == this || isAlly(player)) {
            player.setExplored(tile);
            player.setVisible(tile);
            player.setUpdated();
        }
    });
}

void Player::toggleMarkedTile(const Tile& tile)
{
    if (markedTiles.erase(tile.getID()) == 0) {
        markedTiles.insert(tile.getID());
    }
    updated = true;
}

bool Player::isTileMarked(const Tile& tile) const { return markedTiles.contains(tile.getID()); }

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

void Player::endTurn()
{
    turnEnded = true;
    invalidateAllPlayersVisibility();
}

bool Player::isControlledPlayer() const { return getWorld().getControllerID() == getID(); }

bool Player::canAct() const
{
    const World& world = getWorld();
    if (world.getTurnTimer().isTriggered()) {
        return false;
    }
    const std::int32_t current = world.getPlayerManager().getCurrentTurnGroup();
    if (!computer && (static_cast<std::uint32_t>(current) & 1u) != 0) {
        return false;
    }
    if (turnGroup == current) {
        return true;
    }
    return world.isAuthoritative() && isControlledPlayer() && world.getConfiguration().getBool("General/Debug");
}

bool Player::isCommandable() const { return isControlledPlayer() || getWorld().getConfiguration().getBool("General/Debug"); }

void Player::forgetMap()
{
    startTile = nullptr;
    unclaimedItems.clear();
    explored.clear();
    visible.clear();
}

void Player::setDifficulty(std::uint32_t index)
{
    const auto& options = getWorld().getWorldParameters().getDifficulties().getOptions();
    const auto last = options.empty() ? 0u : static_cast<std::uint32_t>(options.size() - 1);
    difficulty = std::min(index, last);
}

std::string Player::getToken() const { return "Player" + std::to_string(getID()) + "-"; }

namespace {

// Stored and announced at once, for the player.
template <typename X>
void notify(Player& player)
{
    NotificationManager& notifications = player.getWorld().getNotificationManager();
    X& notification = notifications.add(std::make_unique<GenericNotification<X>>(player));
    notifications.getListeners().send(NotificationOccuredMessage<X>(notification));
}

// Players of an auxiliary faction take no part in the contest.
bool isContender(const Player& player)
{
    return !player.isNeutral() && !player.isLost() &&
           (player.findFaction() == nullptr || !player.findFaction()->isAuxiliary());
}

} // namespace

void Player::lose()
{
    World& world = getWorld();
    if (!world.isAuthoritative() || won || lost || neutral) {
        return;
    }
    lost = true;
    quests->removeFromListeners();
    PlayerManager& players = world.getPlayerManager();

    // The heir: the allied contender whose start is nearest (the earlier one on a tie), else the
    // neutral player.
    Player* heir = players.findNeutral();
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    players.forEach([this, &heir, &best](Player& candidate) {
        if (&candidate == this || !isContender(candidate) || !candidate.isAlly(*this)) {
            return;
        }
        FERUN_ASSERT(startTile);
        FERUN_ASSERT(candidate.startTile);
        const std::uint32_t distance =
            candidate.startTile == startTile ? 0u : candidate.startTile->getDistance(*startTile);
        if (distance < best) {
            best = distance;
            heir = &candidate;
        }
    });

    // Units by id, each looked up again: disbanding one may take its passengers with it.
    std::vector<std::uint32_t> unitIDs;
    for (const Unit* unit : getUnits()) {
        unitIDs.push_back(unit->getID());
    }
    UnitManager& units = world.getUnitManager();
    for (const std::uint32_t id : unitIDs) {
        Unit* unit = units.find(id);
        if (unit == nullptr || unit->findPlayer() != this) {
            continue;
        }
        if (unit->hasTrait("HarvestResourceFeatures")) {
            if (action::Action* disband = unit->getActions().find("Disband")) {
                disband->end();
            }
        } else if (heir != nullptr) {
            unit->setHomeTile(unit->findTile());
            unit->setPlayer(heir);
        }
    }
    world.getTileManager().forEach([this, heir](Tile& tile) {
        if (tile.getPlayer() != this) {
            return;
        }
        if (heir != nullptr && tile.isOutpostCapturableBy(*heir)) {
            tile.capture(*heir);
        } else {
            tile.processOutpostCapture();
        }
    });
    updated = true;
    if (faction != nullptr && faction->isAuxiliary()) {
        return;
    }

    // One alliance left: its last contender in manager order wins, with everyone allied to it.
    Player* last = nullptr;
    bool oneAlliance = true;
    players.forEach([&last, &oneAlliance](Player& player) {
        if (!isContender(player)) {
            return;
        }
        if (last != nullptr && !player.isAlly(*last)) {
            oneAlliance = false;
        }
        last = &player;
    });
    if (oneAlliance && last != nullptr) {
        if (!last->won) {
            last->won = true;
            last->wonByQuest = false;
            last->updated = true;
            players.forEach([last](Player& other) {
                if (&other == last || other.neutral || other.lost || other.won) {
                    return;
                }
                if (last->isAlly(other)) {
                    other.won = true;
                } else {
                    other.lost = true;
                    notify<PlayerLostNotification>(other);
                }
                other.updated = true;
            });
        }
        players.forEach([](Player& player) {
            if (player.won) {
                notify<PlayerWonEliminationNotification>(player);
            }
        });
    }
    notify<PlayerLostNotification>(*this);
}

void Player::win(bool byQuest)
{
    World& world = getWorld();
    if (!world.isAuthoritative() || won || lost || neutral) {
        return;
    }
    won = true;
    wonByQuest = byQuest;
    updated = true;
    world.getPlayerManager().forEach([this](Player& other) {
        if (&other == this || other.neutral || other.lost || other.won) {
            return;
        }
        if (isAlly(other)) {
            other.won = true;
        } else {
            other.lost = true;
            notify<PlayerLostNotification>(other);
        }
        other.updated = true;
    });
}

void Player::addBiomass(double amount)
{
    biomass += amount;
    updated = true;
}

} // namespace brennix::world

#include "Brennix/World/Player.h"
#include "Brennix/World/City/ComputerPlayers.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/Action/City/ProduceUnit.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/Order.h"
#include "Ferun/Core/Color.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/Faction/FactionManager.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Notification/FeatureTypeDiscoveredNotification.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Notification/PlayerDiscoveredNotification.h"
#include "Brennix/World/Type/Unit/UnitSpecification.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/WeightedChoices.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Random.h"
#include "Brennix/World/Notification/UnitTypeDiscoveredNotification.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Notification/PlayerLostNotification.h"
#include "Brennix/World/Notification/PlayerWonEliminationNotification.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/PlayerQuests.h"
#include "Brennix/World/Notification/RegionDiscoveredNotification.h"
#include "Brennix/World/Statistics.h"
#include "Brennix/World/City/Research.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"

#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Entity/PlayerRelations.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Configuration.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <utility>

namespace brennix::world {

// A player is an actor whose own player (and owner) is itself: its abilities are paid from its
// own stock.
Player::Player(World& world, const Faction* faction)
    : Actor(world, this), Upgradable(world), faction(faction),
      research(std::make_unique<Research>(*this)), resources(std::make_unique<resource::PlayerResources>(*this)),
      relations(std::make_unique<PlayerRelations>(*this)), strategy(ComputerPlayers::createStrategy(*this))
{
    quests = PlayerQuests::create(*this);
    statistics = std::make_unique<Statistics>(*this);
}

const StrategyReadings& Player::getStrategyReadings() const { return ComputerPlayers::getReadings(*strategy); }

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
    updateSkrava();
}

namespace {

// The balance's trait: its rank follows the balance, a new one is made from the type (or the
// registry's fallback) with this player as its source.
void setRankedTrait(Player& player, const std::string& name, std::int32_t rank)
{
    constexpr std::int32_t rankMax = 9;
    if (Trait* trait = player.getTraits().find(name)) {
        trait->setRank(rank);
        trait->setUpdated();
        return;
    }
    World& world = player.getWorld();
    auto trait = std::make_unique<Trait>(world, world.getTraitTypeManager().get(name, true), &player, 0.0, rank);
    trait->setRankMax(rankMax);
    player.getTraits().add(std::move(trait));
}

} // namespace

void Player::updateSkrava()
{
    if (faction == nullptr || faction->getName() != "Zubs") {
        return;
    }
    double upkeep = 0.0;
    for (const Unit* unit : getUnits()) {
        upkeep += unit->getAttributeValue<attribute::InfluenceUpkeep>();
    }
    const double stock = resources->getInfluence();
    // Without upkeep the stock alone decides the sign: never a NaN from 0 / 0 kept in the
    // balance, nor an infinite one turned into a rank.
    double balance = 0.0;
    if (upkeep != 0.0 && std::isfinite(upkeep)) {
        balance = stock / (3.0 * upkeep);
    } else if (stock > 0.0) {
        balance = 10.0;
    } else if (stock < 0.0) {
        balance = -10.0;
    }
    balance = std::isnan(balance) ? 0.0 : std::clamp(balance, -10.0, 10.0);
    skravaBalance = balance;
    const auto rank = static_cast<std::int32_t>(std::trunc(std::abs(balance) - 1.0));
    if (balance < -1.0) {
        getTraits().remove("Skrava");
        setRankedTrait(*this, "Animosity", rank);
    } else if (balance > 1.0) {
        getTraits().remove("Animosity");
        setRankedTrait(*this, "Skrava", rank);
    } else {
        getTraits().remove("Skrava");
        getTraits().remove("Animosity");
    }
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

std::vector<City*> Player::getCitiesNeedingOrders() const
{
    std::vector<City*> cities = getCities();
    std::erase_if(cities, [](const City* city) { return !city->needsOrders(); });
    return cities;
}

std::vector<Unit*> Player::getUnitsNeedingOrders() const
{
    std::vector<Unit*> units = getUnits();
    std::erase_if(units, [](const Unit* unit) { return !unit->needsOrders(); });
    return units;
}

namespace {

// The candidate whose tile lies nearest the tile in map space; the earlier one on a tie.
template <typename T>
T* findNearestTo(const std::vector<T*>& candidates, const Tile& tile, const std::set<const T*>& excluded)
{
    T* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (T* candidate : candidates) {
        if (excluded.contains(candidate)) {
            continue;
        }
        const float distance = (candidate->getTile().getPosition() - tile.getPosition()).getLength();
        if (nearest == nullptr || distance < best) {
            nearest = candidate;
            best = distance;
        }
    }
    return nearest;
}

} // namespace

City* Player::getNearestCityNeedingOrders(const Tile& tile, const std::set<const City*>& excluded) const
{
    return findNearestTo(getCitiesNeedingOrders(), tile, excluded);
}

Unit* Player::getNearestUnitNeedingOrders(const Tile& tile, const std::set<const Unit*>& excluded) const
{
    return findNearestTo(getUnitsNeedingOrders(), tile, excluded);
}

std::vector<Unit*> Player::getUnitsOfType(const UnitType& type) const
{
    std::vector<Unit*> units = getUnits();
    std::erase_if(units, [&type](const Unit* unit) { return unit->findType() != &type; });
    return units;
}

bool Player::hasUnitOfType(const UnitType& type) const
{
    const std::vector<Unit*> units = getWorld().getUnitManager().getEntities();
    return std::any_of(units.begin(), units.end(), [this, &type](const Unit* unit) {
        return unit != nullptr && unit->findPlayer() == this && unit->findType() == &type;
    });
}

std::vector<Unit*> Player::getHeroes() const
{
    std::vector<Unit*> units = getUnits();
    std::erase_if(units, [](const Unit* unit) { return unit->findType() == nullptr || !unit->findType()->isHero(); });
    return units;
}

std::uint32_t Player::getProductionCount(const UnitType& type) const
{
    std::uint32_t count = 0;
    for (const City* city : getCities()) {
        for (const BuildingGroup* group : city->getBuildingGroups()) {
            for (const Order& order : group->getOrders()) {
                const auto* production = dynamic_cast<const action::ProduceUnit*>(&order.getAction());
                if (production != nullptr && &production->getUnitType() == &type) {
                    ++count;
                }
            }
        }
    }
    return count;
}

std::uint32_t Player::getOutpostCount() const
{
    std::uint32_t count = 0;
    getWorld().getTileManager().forEach([this, &count](const Tile& tile) {
        if (tile.getPlayer() == this) {
            ++count;
        }
    });
    return count;
}

void Player::onExecuteOrder(const Order& order)
{
    if (getWorld().getPlayerManager().find(getID()) == this) {
        getWorld().getPlayerManager().getListeners().send(PlayerExecuteOrderMessage(*this, order, getWorld()));
    }
}

void Player::onOrderBegun()
{
    if (getWorld().getPlayerManager().find(getID()) == this) {
        getWorld().getPlayerManager().getListeners().send(PlayerOrderBegunMessage(*this, getWorld()));
    }
}

void Player::onOrderCanceled(const Order& order)
{
    if (getWorld().getPlayerManager().find(getID()) == this) {
        getWorld().getPlayerManager().getListeners().send(PlayerOrderCanceledMessage(*this, order.id, getWorld()));
    }
}

void Player::onOrderEnded()
{
    if (getWorld().getPlayerManager().find(getID()) == this) {
        getWorld().getPlayerManager().getListeners().send(PlayerOrderEndedMessage(*this, getWorld()));
    }
}

void Player::onOrderEnqueued(const Order& order)
{
    if (getWorld().getPlayerManager().find(getID()) == this) {
        getWorld().getPlayerManager().getListeners().send(PlayerOrderEnqueuedMessage(*this, order, getWorld()));
    }
}

double Player::getArmyValue() const
{
    double strength = 0.0;
    for (const Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (unit != nullptr && unit->findPlayer() == this && !unit->isDead() && unit->isMobile()) {
            strength += unit->getCurrentValue();
        }
    }
    return strength;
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
    // The unit that held it may leave the world while the item waits: its actions must not
    // keep pointing at it.
    item.getActions().setActor(nullptr);
    if (std::find(unclaimedItems.begin(), unclaimedItems.end(), &item) == unclaimedItems.end()) {
        unclaimedItems.push_back(&item);
    }
}

bool Player::removeUnclaimedItem(Item& item)
{
    const auto found = std::find(unclaimedItems.begin(), unclaimedItems.end(), &item);
    if (found == unclaimedItems.end()) {
        return false;
    }
    unclaimedItems.erase(found);
    updated = true;
    item.getActions().setActor(nullptr);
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

bool Player::hasRevealed(const Tile& tile) const { return isSet(revealed, tile); }

bool Player::isSpectator() const { return faction != nullptr && faction->getName() == "Spectator"; }

void Player::update(double elapsedTime)
{
    if (resourcesChanged) {
        resources->compute();
        resourcesChanged = false;
    }
    if (visibilityOutOfDate) {
        updateVisibility();
    }
    Actor::update(elapsedTime);
}

namespace {

// The players who share in a reveal of the player: its allies, or only itself once the whole
// map is revealed to it.
template <typename Function>
void forRevealSharers(Player& player, Function function)
{
    if (!player.isFogOfWar()) {
        function(player);
        return;
    }
    player.getWorld().getPlayerManager().forEach([&player, &function](Player& other) {
        if (other.isAlly(player)) {
            function(other);
        }
    });
}

template <typename X, typename... Arguments>
void announce(Player& player, Arguments&&... arguments)
{
    NotificationManager& notifications = player.getWorld().getNotificationManager();
    X& notification = notifications.add(std::make_unique<GenericNotification<X>>(player, std::forward<Arguments>(arguments)...));
    notifications.getListeners().send(NotificationOccuredMessage<X>(notification));
}

bool isAnnouncedCategory(FeatureCategory category)
{
    return category == FeatureCategory::Building || category == FeatureCategory::HolySite ||
           category == FeatureCategory::OssurnTomb || category == FeatureCategory::Resource ||
           category == FeatureCategory::WireWeed;
}

} // namespace

void Player::toggleMarkedTile(const Tile& tile)
{
    if (markedTiles.erase(tile.getID()) == 0) {
        markedTiles.insert(tile.getID());
    }
    updated = true;
}

bool Player::isTileMarked(const Tile& tile) const { return markedTiles.contains(tile.getID()); }

void Player::revealTile(const Tile& tile)
{
    forRevealSharers(*this, [&tile](Player& sharer) {
        assign(sharer.revealed, tile, true);
        sharer.setVisible(tile);
        sharer.setExplored(tile);
        sharer.setUpdated();
    });
}

void Player::revealMap()
{
    getWorld().getTileManager().forEach([this](Tile& tile) {
        if (!tile.isOnMapEdge()) {
            revealTile(tile);
        }
    });
    invalidateAllPlayersVisibility();
}

void Player::setFogOfWar(bool next)
{
    if (fogOfWar == next) {
        return;
    }
    fogOfWar = next;
    if (next) {
        revealed.clear();
        invalidateAllPlayersVisibility();
    } else {
        revealMap();
    }
    setUpdated();
}

void Player::startDiscoveryQuest(const UnitType& type)
{
    const std::string& name = type.getDiscoveryQuest();
    if (name.empty() || faction == nullptr || !getWorld().getWorldParameters().quests) {
        return;
    }
    quests->startFactionQuests(*faction, name);
}

namespace {

// Whether an allied outpost outside any city stands on the tile: it watches the tile and the
// ring around it.
bool isWatchingOutpost(const Tile& tile, const Player& player)
{
    if (tile.getCity() != nullptr) {
        return false;
    }
    // The outpost's owner is the tile's: the features are looked through once.
    const Feature* outpost = tile.getOutpost();
    const Player* owner = outpost != nullptr ? outpost->getPlayer() : nullptr;
    return owner != nullptr && owner->isAlly(player);
}

// Marks what the units see and, when asked, what the player's outposts watch. With many units
// the units' sight goes to the world's workers and the calling thread: each takes small runs of
// units from a shared cursor until none is left, so a worker the system wakes late or stops takes
// fewer, and marks lists of its own (the caller the player's), joined into the player's by OR. So
// the marks are the same whatever the number of workers and whichever takes which run. The units
// and the map are only read meanwhile.
void markSight(World& world, const Player& player, const std::vector<const Unit*>& viewers, bool outposts,
               std::vector<std::uint8_t>& seen, std::vector<std::uint8_t>& found)
{
    TileManager& tiles = world.getTileManager();
    const std::size_t count = seen.size();
    if (outposts) {
        for (const std::uint32_t id : tiles.getOutpostTiles()) {
            const Tile* tile = tiles.find(id);
            if (id >= count || tile == nullptr || !isWatchingOutpost(*tile, player)) {
                continue;
            }
            seen[id] = 1;
            found[id] = 1;
            for (const Tile* near : tile->getNeighbors()) {
                if (near != nullptr && !near->isOnMapEdge()) {
                    seen[near->getID()] = 1;
                    found[near->getID()] = 1;
                }
            }
        }
    }
    // Tracing a unit's sight takes some microseconds: fewer units than this are not worth waking
    // the workers for.
    constexpr std::size_t unitsPerRun = 8;
    if (viewers.size() < 4 * unitsPerRun) {
        for (const Unit* unit : viewers) {
            unit->addSightTiles(seen, found);
        }
        return;
    }
    ferun::core::ThreadPool& pool = world.getThreadPool();
    const std::size_t workers = pool.getThreadCount();
    const std::size_t runs = (viewers.size() + unitsPerRun - 1) / unitsPerRun;
    std::atomic<std::size_t> cursor{0};
    std::vector<std::vector<std::uint8_t>> workersSeen(workers);
    std::vector<std::vector<std::uint8_t>> workersFound(workers);
    const auto take = [&](std::vector<std::uint8_t>& ownSeen, std::vector<std::uint8_t>& ownFound) {
        for (std::size_t run = cursor.fetch_add(1, std::memory_order_relaxed); run < runs;
             run = cursor.fetch_add(1, std::memory_order_relaxed)) {
            if (ownSeen.empty()) {
                ownSeen.assign(count, 0);
                ownFound.assign(count, 0);
            }
            const std::size_t last = std::min(viewers.size(), (run + 1) * unitsPerRun);
            for (std::size_t unit = run * unitsPerRun; unit < last; ++unit) {
                viewers[unit]->addSightTiles(ownSeen, ownFound);
            }
        }
    };
    // The calling thread takes runs too, into the player's own marks, while the workers wake.
    pool.forEach(
        workers, workers, [&](std::size_t worker) { take(workersSeen[worker], workersFound[worker]); },
        [&] { take(seen, found); });
    for (std::size_t worker = 0; worker < workers; ++worker) {
        if (workersSeen[worker].empty()) {
            continue;
        }
        const std::uint8_t* ownSeen = workersSeen[worker].data();
        const std::uint8_t* ownFound = workersFound[worker].data();
        for (std::size_t id = 0; id < count; ++id) {
            seen[id] |= ownSeen[id];
            found[id] |= ownFound[id];
        }
    }
}

// The explored tiles, in id order, where a discovery may be announced: those with a feature of an
// announced category whose type is not known yet, or a label not discovered yet. Every other
// explored tile would announce nothing, as the known types and tiles only grow while they are
// announced. Tiles, features and the known sets are only read meanwhile.
std::vector<std::uint32_t> findDiscoveryTiles(World& world, const std::vector<std::uint8_t>& explored,
                                              const std::set<std::string>& knownTypes,
                                              const std::set<std::uint32_t>& knownRegions)
{
    TileManager& tiles = world.getTileManager();
    const auto count = static_cast<std::uint32_t>(explored.size());
    const auto scan = [&](std::uint32_t first, std::uint32_t last, std::vector<std::uint32_t>& found) {
        // A type's answer is kept by its address: most features are of a few types.
        std::vector<std::pair<const FeatureType*, bool>> answers;
        for (std::uint32_t id = first; id < last; ++id) {
            const Tile* tile = explored[id] != 0 ? tiles.find(id) : nullptr;
            if (tile == nullptr) {
                continue;
            }
            bool fresh = !tile->getLabel().empty() && knownRegions.count(id) == 0;
            for (const Feature* feature : tile->getFeatures()) {
                if (fresh) {
                    break;
                }
                const FeatureType& type = feature->getType();
                if (!isAnnouncedCategory(type.getCategory())) {
                    continue;
                }
                const auto answer = std::find_if(answers.begin(), answers.end(),
                                                 [&type](const std::pair<const FeatureType*, bool>& kept) { return kept.first == &type; });
                if (answer != answers.end()) {
                    fresh = answer->second;
                    continue;
                }
                fresh = knownTypes.count(type.getName()) == 0;
                answers.emplace_back(&type, fresh);
            }
            if (fresh) {
                found.push_back(id);
            }
        }
    };
    // Looking at a tile mostly waits for its lines. A player who has explored a small part of the
    // map has its tiles looked at here; else the world's workers and the calling thread take
    // ranges of ids from a shared cursor, each range listing its own tiles, and the lists are
    // joined in range order.
    constexpr std::ptrdiff_t fewestForWorkers = 4096;
    constexpr std::uint32_t tilesPerRange = 512;
    std::vector<std::uint32_t> found;
    ferun::core::ThreadPool& pool = world.getThreadPool();
    const std::uint32_t ranges = (count + tilesPerRange - 1) / tilesPerRange;
    const std::size_t workers = std::min<std::size_t>(pool.getThreadCount(), ranges);
    if (workers < 2 ||
        std::count_if(explored.begin(), explored.end(), [](std::uint8_t flag) { return flag != 0; }) < fewestForWorkers) {
        scan(0, count, found);
        return found;
    }
    std::vector<std::vector<std::uint32_t>> rangesFound(ranges);
    std::atomic<std::uint32_t> cursor{0};
    const auto take = [&] {
        for (std::uint32_t range = cursor.fetch_add(1, std::memory_order_relaxed); range < ranges;
             range = cursor.fetch_add(1, std::memory_order_relaxed)) {
            scan(range * tilesPerRange, std::min(count, (range + 1) * tilesPerRange), rangesFound[range]);
        }
    };
    pool.forEach(workers, workers, [&take](std::size_t) { take(); }, take);
    for (const std::vector<std::uint32_t>& range : rangesFound) {
        found.insert(found.end(), range.begin(), range.end());
    }
    return found;
}

} // namespace

void Player::updateVisibility()
{
    World& world = getWorld();
    if (!world.isGameLoaded()) {
        return;
    }
    TileManager& tiles = world.getTileManager();
    // What the player sees and has found, marked by tile id: every list below walks them in id
    // order.
    const std::size_t count = tiles.getAllocatedSize();
    std::vector<std::uint8_t> seen(count, 0);
    std::vector<std::uint8_t> found(count, 0);
    for (std::uint32_t id = 0; id < revealed.size() && id < count; ++id) {
        if (revealed[id] != 0 && tiles.find(id) != nullptr) {
            seen[id] = 1;
        }
    }
    std::vector<const Unit*> viewers;
    world.getUnitManager().forEach([this, &viewers](const Unit& unit) {
        const Player* owner = unit.findPlayer();
        if (owner == nullptr || !owner->isAlly(*this) || unit.findTile() == nullptr) {
            return;
        }
        // A dead unit still sees while its last order plays out in the scene (its death, say).
        if (unit.isDead()) {
            const action::Action* current = unit.getCurrentOrder().findAction();
            if (current == nullptr || !(current->getDurationInSeconds() > 0.0)) {
                return;
            }
        }
        viewers.push_back(&unit);
    });
    markSight(world, *this, viewers, !neutral, seen, found);
    world.getCityManager().forEach([this, &seen, &found](const City& city) {
        const Player* owner = city.findPlayer();
        if (owner == nullptr || !owner->isAlly(*this)) {
            return;
        }
        city.addVisibleTiles(seen, found);
    });
    if (!neutral) {
        const auto both = [&seen, &found](const Tile& tile) {
            seen[tile.getID()] = 1;
            found[tile.getID()] = 1;
        };
        // A faction that travels by the wilds' gates knows where each of them stands.
        if (faction != nullptr && !faction->getLumveyGate().empty()) {
            const std::string& gate = faction->getLumveyGate();
            world.getUnitManager().forEach([&gate, &both](const Unit& unit) {
                const Player* owner = unit.findPlayer();
                if (owner != nullptr && owner->isNeutral() && unit.findTile() != nullptr &&
                    unit.getType().getName() == gate) {
                    both(*unit.findTile());
                }
            });
        }
    }
    if (std::find(seen.begin(), seen.end(), std::uint8_t{1}) == seen.end() || isSpectator()) {
        // Stays out of date: a spectator watches the whole map from now on.
        lose();
        return;
    }
    // The flags are set by id, every marked id being a tile's: each list first grows to its last
    // marked id, as setting that tile's flag would grow it.
    const auto growTo = [](std::vector<std::uint8_t>& flags, const std::vector<std::uint8_t>& marks) {
        const auto last = std::find_if(marks.rbegin(), marks.rend(), [](std::uint8_t mark) { return mark != 0; });
        const auto size = static_cast<std::size_t>(marks.rend() - last);
        if (size > flags.size()) {
            flags.resize(size, 0);
        }
    };
    visible.assign(visible.size(), 0);
    growTo(visible, seen);
    growTo(explored, seen);
    growTo(explored, found);
    for (std::uint32_t id = 0; id < count; ++id) {
        if (seen[id] != 0) {
            visible[id] = 1;
            explored[id] = 1;
        } else if (found[id] != 0) {
            explored[id] = 1;
        }
    }

    // Announcements in tile id order. Most units seen are of a few types: a type passed over
    // (known already, or common in its owner's faction) is passed over again by its address
    // without looking its name up, until the next announcement, which may change what counts.
    const bool auxiliary = faction != nullptr && faction->isAuxiliary();
    std::vector<std::pair<const UnitType*, const Faction*>> passedOver;
    for (std::uint32_t id = 0; id < count; ++id) {
        if (seen[id] == 0) {
            continue;
        }
        Tile* tile = tiles.find(id);
        Unit* unit = tile->getUnit();
        if (unit == nullptr || unit->findPlayer() == nullptr) {
            continue;
        }
        Player& other = *unit->findPlayer();
        if (!auxiliary && !other.isNeutral() && other.isEnemy(*this) && discoveredPlayers.insert(other.getID()).second) {
            announce<PlayerDiscoveredNotification>(*this, other, *tile);
            passedOver.clear();
        }
        const UnitType& type = unit->getType();
        const std::pair<const UnitType*, const Faction*> kind{&type, other.faction};
        if (std::find(passedOver.begin(), passedOver.end(), kind) != passedOver.end()) {
            continue;
        }
        if (discoveredUnitTypes.count(type.getName()) != 0) {
            passedOver.push_back(kind);
            continue;
        }
        // A common unit of the player's own faction is nothing new.
        const Upgrade* unlock = world.getUpgradeManager().find(type.getName());
        if (other.faction == faction && (unlock == nullptr || getUpgrades().contains(*unlock))) {
            passedOver.push_back(kind);
            continue;
        }
        discoveredUnitTypes.insert(type.getName());
        announce<UnitTypeDiscoveredNotification>(*this, other.isAlly(*this), *tile, type);
        startDiscoveryQuest(type);
        passedOver.clear();
    }
    // The same for the feature types known already, on the tiles where anything may be new: the
    // tiles explored since the last look and those whose features, their types or their
    // neighbours' changed since (their modifier stamp moved). A map whose stamps are not kept for
    // every tile slot, or a look without a last one, goes over every explored tile.
    const std::vector<std::uint64_t>& stamps = tiles.getModifierStamps();
    const bool stamped = !tiles.getLevels().empty() && tiles.getLevels().size() == count && stamps.size() == count;
    std::vector<std::uint8_t> looked = explored;
    if (stamped && !discoveryExplored.empty() && discoveryStamp <= tiles.getLastModifierStamp()) {
        const std::size_t known = std::min({discoveryExplored.size(), looked.size(), count});
        for (std::size_t id = 0; id < known; ++id) {
            if (discoveryExplored[id] != 0 && stamps[id] <= discoveryStamp) {
                looked[id] = 0;
            }
        }
    }
    std::vector<const FeatureType*> knownFeatures;
    for (const std::uint32_t id : findDiscoveryTiles(world, looked, discoveredFeatureTypes, discoveredRegionTiles)) {
        Tile* tile = tiles.find(id);
        if (tile == nullptr) {
            continue;
        }
        for (const Feature* feature : tile->getFeatures()) {
            const FeatureType& type = feature->getType();
            if (!isAnnouncedCategory(type.getCategory()) ||
                std::find(knownFeatures.begin(), knownFeatures.end(), &type) != knownFeatures.end()) {
                continue;
            }
            if (discoveredFeatureTypes.insert(type.getName()).second) {
                announce<FeatureTypeDiscoveredNotification>(*this, type, *tile);
                knownFeatures.clear();
            } else {
                knownFeatures.push_back(&type);
            }
        }
        if (!tile->getLabel().empty() && discoveredRegionTiles.insert(id).second) {
            announce<RegionDiscoveredNotification>(*this, *tile);
            knownFeatures.clear();
        }
    }
    if (stamped) {
        discoveryExplored = explored;
        discoveryStamp = tiles.getLastModifierStamp();
    } else {
        discoveryExplored.clear();
    }
    setUpdated();
    visibilityOutOfDate = false;
}

namespace {

// The marked tiles' ids in ascending order, as a set of ids is written: the count, then the ids.
// Written straight from the flags, since a save writes every player's three sets of them.
void encodeTileSet(ferun::core::Packet& packet, const std::vector<std::uint8_t>& set)
{
    const auto count = static_cast<std::uint32_t>(std::count_if(set.begin(), set.end(), [](std::uint8_t flag) { return flag != 0; }));
    packet.encode(count);
    for (std::uint32_t id = 0; id < set.size(); ++id) {
        if (set[id] != 0) {
            packet.encode(id);
        }
    }
}

// A set of entity ids; each must name an entity of the manager, else the stream is corrupt.
template <typename Manager>
std::set<std::uint32_t> decodeIDSet(ferun::core::Packet& packet, const Manager& manager)
{
    std::set<std::uint32_t> ids;
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::uint32_t id = 0;
        packet.decode(id);
        if (packet.isValid() && manager.find(id) == nullptr) {
            packet.invalidate("Corrupt stream: entity ID " + std::to_string(id) + " does not exist.");
        }
        ids.insert(id);
    }
    return ids;
}

// Type names read back through their registry, unknown ones as its fallback.
template <typename Manager>
std::set<std::string> resolveNames(const std::set<std::string>& names, Manager& manager)
{
    std::set<std::string> resolved;
    for (const std::string& name : names) {
        resolved.insert(manager.get(name, true).getName());
    }
    return resolved;
}

const ferun::core::Version& wonByQuestVersion()
{
    static const ferun::core::Version version("1.11.0");
    return version;
}

const ferun::core::Version& disconnectedVersion()
{
    static const ferun::core::Version version("1.5.5");
    return version;
}

const ferun::core::Version& markedTilesVersion()
{
    static const ferun::core::Version version("1.6.3");
    return version;
}

} // namespace

void Player::serialize(ferun::core::Packet& packet) const
{
    Actor::serialize(packet);
    quests->serialize(packet);
    statistics->serialize(packet);
    const World& world = getWorld();
    const ferun::core::Version& version = world.getSerializerVersion();
    const int pass = world.getSerializerPass();
    if (pass == 1) {
        packet.encode(name);
        packet.encode(faction != nullptr ? faction->getName() : std::string());
        packet.encode(computer);
        packet.encode(difficulty);
        packet.encode(team);
        packet.encode(lost);
        packet.encode(won);
        if (version >= wonByQuestVersion()) {
            packet.encode(wonByQuest);
        }
        packet.encode(host);
        packet.encode(ping);
        packet.encode(turnEnded);
        packet.encode(human);
        packet.encode(neutral);
        packet.encode(color.x);
        packet.encode(color.y);
        packet.encode(color.z);
        packet.encode(color.w);
        packet.encode(colorName);
        packet.encode(fogOfWar);
        packet.encode(skravaBalance);
        packet.encode(discoveredFeatureTypes);
        packet.encode(discoveredUnitTypes);
        resources->serialize(packet);
        getUpgrades().serialize(packet);
        research->serialize(packet);
        packet.encode(turnGroup);
        if (version >= disconnectedVersion()) {
            packet.encode(disconnected);
        }
    } else if (pass == 2) {
        packet.encodeEntityID(startTile);
        encodeTileSet(packet, explored);
        encodeTileSet(packet, revealed);
        encodeTileSet(packet, visible);
        if (version >= markedTilesVersion()) {
            packet.encode(markedTiles);
        }
        packet.encode(discoveredPlayers);
        packet.encode(discoveredRegionTiles);
        serializeEntityPointers(packet, unclaimedItems);
    }
}

void Player::deserialize(ferun::core::Packet& packet)
{
    Actor::deserialize(packet);
    if (packet.isValid()) {
        quests->deserialize(packet);
    }
    if (packet.isValid()) {
        statistics->deserialize(packet);
    }
    if (!packet.isValid()) {
        return;
    }
    World& world = getWorld();
    const ferun::core::Version& version = world.getSerializerVersion();
    const int pass = world.getSerializerPass();
    if (pass == 1) {
        std::string nextName;
        std::string factionName;
        bool nextComputer = false;
        std::uint32_t nextDifficulty = 0;
        std::int32_t nextTeam = 0;
        bool nextLost = false;
        bool nextWon = false;
        bool nextWonByQuest = false;
        bool nextHost = false;
        double nextPing = 0.0;
        bool nextTurnEnded = false;
        bool nextHuman = false;
        bool nextNeutral = false;
        ferun::core::Vector nextColor;
        std::string nextColorName;
        bool nextFogOfWar = true;
        double nextSkravaBalance = 0.0;
        std::set<std::string> featureTypes;
        std::set<std::string> unitTypes;
        packet.decode(nextName);
        packet.decode(factionName);
        packet.decode(nextComputer);
        packet.decode(nextDifficulty);
        packet.decode(nextTeam);
        packet.decode(nextLost);
        packet.decode(nextWon);
        if (version >= wonByQuestVersion()) {
            packet.decode(nextWonByQuest);
        }
        packet.decode(nextHost);
        packet.decode(nextPing);
        packet.decode(nextTurnEnded);
        packet.decode(nextHuman);
        packet.decode(nextNeutral);
        packet.decode(nextColor.x);
        packet.decode(nextColor.y);
        packet.decode(nextColor.z);
        packet.decode(nextColor.w);
        packet.decode(nextColorName);
        packet.decode(nextFogOfWar);
        packet.decode(nextSkravaBalance);
        packet.decode(featureTypes);
        packet.decode(unitTypes);
        if (!packet.isValid()) {
            return;
        }
        // Every player of a game has a faction, the neutral player and a spectator included, and
        // a player without one cannot be set up or played: a faction this machine does not know
        // (a mod's that is not installed) refuses the record by name. The faction is taken at
        // once: the research is set up from it and the resources' record depends on what it uses.
        const Faction* nextFaction = factionName.empty() ? nullptr : world.getFactionManager().find(factionName);
        if (nextFaction == nullptr) {
            FERUN_THROW(factionName.empty() ? "Player \"" + nextName + "\" has no faction."
                                            : "Player \"" + nextName + "\" has the faction \"" + factionName +
                                                  "\", which is not installed.");
        }
        faction = nextFaction;
        resources->deserialize(packet);
        getUpgrades().deserialize(packet);
        research->deserialize(packet);
        std::int32_t nextTurnGroup = 0;
        bool nextDisconnected = false;
        packet.decode(nextTurnGroup);
        if (version >= disconnectedVersion()) {
            packet.decode(nextDisconnected);
        }
        if (!packet.isValid()) {
            return;
        }
        name = nextName;
        faction = nextFaction;
        computer = nextComputer;
        setDifficulty(nextDifficulty);
        team = nextTeam;
        lost = nextLost;
        won = nextWon;
        wonByQuest = nextWonByQuest;
        host = nextHost;
        ping = nextPing;
        turnEnded = nextTurnEnded;
        human = nextHuman;
        neutral = nextNeutral;
        setColor(nextColor);
        colorName = nextColorName;
        fogOfWar = nextFogOfWar;
        skravaBalance = std::isfinite(nextSkravaBalance) ? std::clamp(nextSkravaBalance, -10.0, 10.0) : 0.0;
        discoveredFeatureTypes = resolveNames(featureTypes, world.getFeatureTypeManager());
        discoveryExplored.clear();
        discoveredUnitTypes = resolveNames(unitTypes, world.getUnitTypeManager());
        turnGroup = nextTurnGroup;
        disconnected = nextDisconnected;
    } else if (pass == 2) {
        TileManager& tiles = world.getTileManager();
        Tile* nextStart = nullptr;
        packet.decodeEntity(nextStart, tiles);
        const std::set<std::uint32_t> nextExplored = decodeIDSet(packet, tiles);
        const std::set<std::uint32_t> nextRevealed = decodeIDSet(packet, tiles);
        const std::set<std::uint32_t> nextVisible = decodeIDSet(packet, tiles);
        std::set<std::uint32_t> nextMarked;
        if (version >= markedTilesVersion()) {
            nextMarked = decodeIDSet(packet, tiles);
        }
        const std::set<std::uint32_t> nextPlayers = decodeIDSet(packet, world.getPlayerManager());
        const std::set<std::uint32_t> nextRegions = decodeIDSet(packet, tiles);
        std::vector<Item*> nextItems = deserializeEntityPointers<Item>(packet, world.getItemManager());
        if (!packet.isValid()) {
            return;
        }
        startTile = nextStart;
        const auto fill = [&tiles](std::vector<std::uint8_t>& set, const std::set<std::uint32_t>& ids) {
            set.assign(tiles.getAllocatedSize(), 0);
            for (const std::uint32_t id : ids) {
                set[id] = 1;
            }
        };
        fill(explored, nextExplored);
        fill(revealed, nextRevealed);
        fill(visible, nextVisible);
        markedTiles = nextMarked;
        discoveredPlayers = nextPlayers;
        discoveredRegionTiles = nextRegions;
        nextItems.erase(std::remove(nextItems.begin(), nextItems.end(), nullptr), nextItems.end());
        unclaimedItems = nextItems;
    } else if (pass == 5 && !world.isAuthoritative()) {
        // A replica shows the host's totals at once.
        resources->compute();
        resourcesChanged = false;
    }
}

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
    if (fogOfWar) {
        revealed.clear();
    }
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

bool Player::isVisibleToControlledPlayer() const
{
    if (isControlledPlayer()) {
        return true;
    }
    const World& world = getWorld();
    if (world.getConfiguration().getBool("General/Debug")) {
        return true;
    }
    const Player* controlled = world.getPlayerManager().find(world.getControllerID());
    if (controlled == nullptr) {
        return false;
    }
    return controlled->lost || controlled->won || relations->isAlly(controlled);
}

std::string Player::getPingColor() const
{
    if (ping < 0.5) {
        return "GUI/Green";
    }
    return ping >= 1.0 ? "GUI/Red" : "GUI/Yellow";
}

namespace {

// The chosen colour with its lightness raised to 0.25 when below, opaque. A channel that is no
// number (a damaged save) counts as 0, so the player is still drawn.
ferun::core::Vector deriveDisplayColor(const ferun::core::Vector& chosen)
{
    const auto channel = [](float value) { return std::isfinite(value) ? value : 0.0f; };
    const ferun::core::Color rgb(channel(chosen.x), channel(chosen.y), channel(chosen.z));
    const ferun::core::Color hsl = rgb.toHSL();
    if (hsl.b >= 0.25f) {
        return {rgb.r, rgb.g, rgb.b, 1.0f};
    }
    const ferun::core::Color raised = ferun::core::Color(hsl.r, hsl.g, 0.25f).fromHSL();
    return {raised.r, raised.g, raised.b, 1.0f};
}

} // namespace

void Player::setColor(const ferun::core::Vector& next)
{
    color = next;
    displayColor = deriveDisplayColor(next);
}

void Player::forgetMap()
{
    startTile = nullptr;
    unclaimedItems.clear();
    explored.clear();
    visible.clear();
}

void Player::initialize()
{
    World& world = getWorld();
    // The faction is the player's actor type: its player actions, starting with idling.
    if (faction != nullptr) {
        setType(faction);
        if (faction->getActions().find("Idle") != nullptr) {
            initializeActions();
        }
    }
    if (faction != nullptr) {
        resources->setBiomass(faction->getStartingBiomass(), true);
        resources->setEnergy(faction->getStartingEnergy(), true);
        resources->setFood(faction->getStartingFood(), true);
        resources->setInfluence(faction->getStartingInfluence(), true);
        resources->setOre(faction->getStartingOre(), true);
        resources->setRequisitions(faction->getStartingRequisitions(), true);
        resources->setResearch(faction->getStartingResearch(), true);
    }
    if (!neutral) {
        research->initialize();
    }
    if (faction != nullptr) {
        for (const UnitSpecification& specification : faction->getStartingUnits().get()) {
            discoveredUnitTypes.insert(specification.getType().getName());
        }
        if (const FeatureType* city = world.getFeatureTypeManager().find(faction->getName() + "City")) {
            discoveredFeatureTypes.insert(city->getName());
        }
    }
    updateTurnGroup();
    turnEnded = turnGroup != world.getPlayerManager().getCurrentTurnGroup();
}

void Player::chooseComputerName()
{
    const ferun::core::Language& language = getWorld().getLanguage();
    const std::string computerName = language.get("GUI/AI", true);
    if (!computer || faction == nullptr || faction->isAuxiliary() || name != computerName) {
        return;
    }
    std::set<std::string> taken;
    getWorld().getPlayerManager().forEach([&taken](const Player& player) { taken.insert(player.getName()); });
    const std::string prefix = "AI/" + faction->getName();
    const unsigned count = ferun::core::toUnsignedInt(language.get(prefix + "Count", true));
    WeightedChoices<std::string> choices;
    // A name is taken when a player bears it whole, computer prefix and all.
    for (unsigned index = 0; index < count; ++index) {
        const std::string& text = language.get(prefix + std::to_string(index), true);
        if (taken.count(computerName + " " + text) == 0) {
            choices.setWeight(text, 1);
        }
    }
    std::string chosen;
    if (choices.getSum() > 0) {
        chosen = choices.pick(ferun::core::Random::getInt(0, choices.getSum() - 1));
    } else {
        // Every name taken: one of them again. A faction without names takes the fallback text.
        const unsigned index = count == 0 ? 0u : ferun::core::Random::getInt(0u, count - 1);
        chosen = language.get(prefix + std::to_string(index), true);
    }
    name = computerName + " " + chosen;
}

void Player::updateName()
{
    const ferun::core::Language& language = getWorld().getLanguage();
    if (!computer) {
        name = language.get("GUI/Player", true) + " " + std::to_string(getID() + 1);
    } else if (isSpectator()) {
        name = "[" + language.get("Factions/Spectator", true) + "]";
    } else {
        name = language.get("GUI/AI", true);
    }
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
    // neutral player. A contender without a start tile (a seat that never got onto the map) is
    // passed over; without a start tile of its own the loser's heir is its first ally.
    Player* heir = players.findNeutral();
    std::uint32_t best = std::numeric_limits<std::uint32_t>::max();
    players.forEach([this, &heir, &best](Player& candidate) {
        if (&candidate == this || !isContender(candidate) || !candidate.isAlly(*this) || candidate.startTile == nullptr) {
            return;
        }
        const std::uint32_t distance = candidate.startTile == startTile || startTile == nullptr
                                           ? 0u
                                           : candidate.startTile->getDistance(*startTile);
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
    // The loser waits for no turn of its own any more and watches the rest of the game over the
    // whole map.
    turnEnded = true;
    setFogOfWar(false);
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
            last->setFogOfWar(false);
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

void Player::surrender()
{
    // By id, each looked up again: disbanding one may take others with it.
    std::vector<std::uint32_t> headquarters;
    for (const Unit* unit : getUnits()) {
        if (unit->isHeadquarters()) {
            headquarters.push_back(unit->getID());
        }
    }
    UnitManager& units = getWorld().getUnitManager();
    bool disbanded = false;
    for (const std::uint32_t id : headquarters) {
        Unit* unit = units.find(id);
        if (unit == nullptr || unit->findPlayer() != this) {
            continue;
        }
        if (action::Action* disband = unit->getActions().find("Disband")) {
            disband->end();
            disbanded = true;
        }
    }
    if (!disbanded) {
        lose();
    }
}

void Player::addBiomass(double amount)
{
    biomass += amount;
    updated = true;
}

} // namespace brennix::world

#include "Brennix/World/Unit/UnitManager.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Random.h"

#include <algorithm>

namespace brennix::world {

UnitManager::~UnitManager() = default;

void UnitManager::announceRemoval(Unit& entity) { getListeners().send(UnitRemovedMessage(entity, world)); }

void UnitManager::collectUpdatables(std::vector<ferun::core::Updatable*>& list)
{
    std::vector<Unit*> units;
    forEach([&units](Unit& unit) { units.push_back(&unit); });
    // Fisher-Yates with the engine's own draws: the same order on every toolchain.
    for (std::size_t index = units.size(); index > 1; --index) {
        std::swap(units[index - 1], units[ferun::core::Random::getInt(std::size_t{0}, index - 1)]);
    }
    std::stable_partition(units.begin(), units.end(),
                          [](const Unit* unit) { return !unit->getOverwatchTargets().empty(); });
    for (Unit* unit : units) {
        list.push_back(static_cast<ferun::core::Updatable*>(unit));
    }
    list.push_back(static_cast<ferun::core::Updatable*>(this));
}

std::vector<bool> UnitManager::getWatchedTiles() const
{
    std::vector<Player*> viewers;
    forEachPlayer(world, [&viewers](Player& player) {
        if (isHumanPlayer(player)) {
            viewers.push_back(&player);
        }
    });
    // Without a human player nobody watches: the list stays empty, as marking nothing leaves it.
    if (viewers.empty()) {
        return {};
    }
    std::vector<Tile*> tiles;
    tileManagerOf(world).forEach([&tiles](Tile& tile) { tiles.push_back(&tile); });
    const auto visible = [&viewers](const Tile& tile) {
        return std::any_of(viewers.begin(), viewers.end(), [&tile](const Player* player) { return seesTile(*player, tile); });
    };
    std::vector<bool> watched;
    const auto mark = [&watched](const Tile& tile) {
        if (tile.getID() >= watched.size()) {
            watched.resize(tile.getID() + 1, false);
        }
        watched[tile.getID()] = true;
    };
    for (const Tile* tile : tiles) {
        if (visible(*tile)) {
            mark(*tile);
        }
    }
    // A unit whose path crosses a watched tile plays in full wherever it stands.
    forEach([&](Unit& unit) {
        const Tile* tile = unit.findTile();
        if (tile == nullptr) {
            return;
        }
        for (const Tile* step : unit.getPath()) {
            if (step != nullptr && visible(*step)) {
                mark(*tile);
                return;
            }
        }
    });
    return watched;
}

void UnitManager::update(double)
{
    const std::vector<bool> watched = getWatchedTiles();
    forEach([&watched](Unit& unit) {
        // Finishing soon leaves an order with a quarter of a second or less to go as it is: most
        // units have no timed order, and their action is not read.
        if (!(unit.getOrderElapsed() < unit.getOrderDuration() - 0.25)) {
            return;
        }
        const Tile* tile = unit.findTile();
        if (tile == nullptr || (tile->getID() < watched.size() && watched[tile->getID()])) {
            return;
        }
        const action::Action* action = unit.getCurrentOrder().action;
        if (action != nullptr && action->getDurationInSeconds() > 0.0) {
            unit.finishOrderSoon();
        }
    });
    processRemovals();
}

void UnitManager::processTurn(Player& player)
{
    // Units added during the step wait for the next turn; removed ones stay valid until update.
    const std::vector<Unit*> units = getEntities();
    for (Unit* unit : units) {
        if (unit != nullptr && &unit->getPlayer() == &player) {
            unit->processTurn();
        }
    }
}

void UnitManager::executeQueuedOrders(Player& player)
{
    forEach([&player](Unit& unit) {
        if (&unit.getPlayer() == &player) {
            unit.restampQueuedOrders();
        }
    });
}

unsigned UnitManager::countUnitsWithPendingOrders(const Player& player) const
{
    unsigned count = 0;
    forEach([&](Unit& unit) {
        if (&unit.getPlayer() == &player && unit.hasQueuedOrderFromEarlierTurn()) {
            ++count;
        }
    });
    return count;
}

Unit& UnitManager::getByToken(const std::string& token) const
{
    Unit* found = nullptr;
    forEach([&](Unit& unit) {
        if (found == nullptr && unit.getToken() == token) {
            found = &unit;
        }
    });
    if (found == nullptr) {
        FERUN_THROW("No unit with token \"" + token + "\"");
    }
    return *found;
}

} // namespace brennix::world

#include "Brennix/World/Quest/Objective/Map/VisitTile.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Condition/SpawnLocationNearCityTileSelector.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/UnitSpawner.h"
#include "Brennix/World/Type/Unit/UnitSpecifications.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::quest::objective {

// Near the player's cities like any quest spawn, but only on ground a visitor can stand on and,
// with defenders, where their whole group fits.
class VisitTile::TileSelector : public SpawnLocationNearCityTileSelector {
public:
    TileSelector(Player& player, const VisitTile& objective, const UnitSpawner& spawner)
        : SpawnLocationNearCityTileSelector(player, spawner), objective(objective)
    {
    }

    bool isExcluded(const Tile& tile) const override
    {
        const Data& data = objective.getKindData();
        if (!isTargetGround(tile)) {
            return true;
        }
        const Unit* unit = tile.getUnit();
        if (unit != nullptr && unit->findType() != nullptr && unit->findType()->isArtefact()) {
            return true;
        }
        if (data.featureType != nullptr && tile.getFeature(*data.featureType) == nullptr) {
            return true;
        }
        return !data.defenders->empty() && !getSpawner().canSpawnOnTile(tile);
    }

private:
    const VisitTile& objective;
};

VisitTile::Data::Data(World& world) : defenders(std::make_unique<UnitSpecifications>(world)) {}

VisitTile::Data::~Data() = default;

VisitTile::VisitTile(Stage& stage) : Objective(stage), data(std::make_shared<Data>(getWorld())) {}

void VisitTile::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "clearEnemies") {
        data->clearEnemies = readValue<bool>(node.second);
    } else if (key == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else if (key == "defenders") {
        data->defenders->deserialize(node);
    } else if (key == "featureType") {
        data->featureType = &getWorld().getFeatureTypeManager().get(node.second.data(), true);
    } else if (key == "turns") {
        data->turns = readValue<std::uint32_t>(node.second);
    } else if (key == "unitType") {
        data->unitType = &getWorld().getUnitTypeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void VisitTile::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.decode(turnsLeft);
    } else if (pass == 2) {
        const TileManager& tiles = getWorld().getTileManager();
        std::vector<Tile*> targets = deserializeEntityPointers<Tile>(packet, tiles);
        std::vector<Tile*> visited = deserializeEntityPointers<Tile>(packet, tiles);
        std::vector<Tile*> cleared = deserializeEntityPointers<Tile>(packet, tiles);
        if (!packet.isValid()) {
            return;
        }
        // A tile id that names no tile is of no use to anyone: the lists keep only real tiles.
        for (std::vector<Tile*>* list : {&targets, &visited, &cleared}) {
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        }
        targetTiles = std::move(targets);
        visitedTiles = std::move(visited);
        clearedTiles = std::move(cleared);
        visitorID = noUnit;
    }
}

void VisitTile::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    const int pass = getWorld().getSerializerPass();
    if (pass == 1) {
        packet.encode(turnsLeft);
    } else if (pass == 2) {
        serializeEntityPointers(packet, targetTiles);
        serializeEntityPointers(packet, visitedTiles);
        serializeEntityPointers(packet, clearedTiles);
    }
}

void VisitTile::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void VisitTile::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

void VisitTile::start()
{
    turnsLeft = data->turns;
    UnitSpawner spawner(getWorld().getPlayerManager().getNeutral(), *data->defenders);
    spawner.questPlayer = &getPlayer();
    spawner.excludedFeatureCategories.push_back(FeatureCategory::WireWeed);
    TileSelector selector(getPlayer(), *this, spawner);
    selector.initialize();
    for (std::uint32_t index = 0; index < data->count; ++index) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        targetTiles.push_back(tile);
        if (!data->defenders->empty()) {
            spawner.spawnOnTile(*tile);
        }
    }
    Objective::start();
}

void VisitTile::processTurn()
{
    if (data->clearEnemies) {
        updateClearedTiles();
        if (isCompleted()) {
            return;
        }
    }
    if (data->turns > 0 && turnsLeft > 0) {
        --turnsLeft;
        if (turnsLeft == 0) {
            getPlayer().lose();
        }
        setUpdated();
    }
}

std::string VisitTile::getDescription() const
{
    std::string key = getData().name;
    if (data->unitType != nullptr) {
        key += "WithUnitType";
    }
    if (data->clearEnemies) {
        key += "AndClearEnemies";
    }
    if (data->turns > 0) {
        key += "AndTurnLimit";
    }
    return formatDescription(key + "Description",
                             {ferun::core::toString(visitedTiles.size()), ferun::core::toString(data->count),
                              data->unitType != nullptr ? data->unitType->getLocalizedName() : std::string(),
                              ferun::core::toString(clearedTiles.size()), ferun::core::toString(turnsLeft)});
}

std::vector<Tile*> VisitTile::getTiles() const
{
    std::vector<Tile*> tiles = targetTiles;
    if (data->clearEnemies) {
        for (Tile* tile : visitedTiles) {
            if (std::find(clearedTiles.begin(), clearedTiles.end(), tile) == clearedTiles.end()) {
                tiles.push_back(tile);
            }
        }
    }
    return tiles;
}

void VisitTile::onMessage(const UnitUpdatedMessage& message)
{
    Unit* unit = message.findEntity();
    if (unit == nullptr || unit->findTile() == nullptr) {
        return;
    }
    // A unit visits by standing on the tile, not by passing over it.
    const action::Action* action = unit->getCurrentOrder().findAction();
    if (action == nullptr || !action->isIdle()) {
        return;
    }
    if (unit->findPlayer() != &getPlayer() || (data->unitType != nullptr && unit->findType() != data->unitType)) {
        return;
    }
    Tile* tile = unit->findTile();
    const auto found = std::find(targetTiles.begin(), targetTiles.end(), tile);
    if (found == targetTiles.end()) {
        return;
    }
    visitedTiles.push_back(tile);
    if (data->clearEnemies && !isEnemyUnitNear(*tile)) {
        clearedTiles.push_back(tile);
    }
    *found = targetTiles.back();
    targetTiles.pop_back();
    visitorID = unit->getID();
    onVisit(*unit);
    onProgress();
}

void VisitTile::onMessage(const UnitRemovedMessage& message)
{
    const Unit* unit = message.findEntity();
    if (data->clearEnemies && unit != nullptr && unit->findPlayer() != nullptr && getPlayer().isEnemy(*unit->findPlayer())) {
        // The unit still stands on its tile while its removal is announced.
        updateClearedTiles(unit);
    }
}

void VisitTile::onMessage(const UnitPlayerUpdatedMessage& message)
{
    const Player* previous = message.getPreviousPlayer();
    const Player* next = message.getEntity().findPlayer();
    const Player& player = getPlayer();
    if (data->clearEnemies && previous != nullptr && player.isEnemy(*previous) &&
        (next == nullptr || !player.isEnemy(*next))) {
        updateClearedTiles();
    }
}

Unit* VisitTile::findVisitor() const
{
    Unit* unit = visitorID != noUnit ? getWorld().getUnitManager().find(visitorID) : nullptr;
    return unit != nullptr && unit->findPlayer() == &getPlayer() ? unit : nullptr;
}

bool VisitTile::isTargetGround(const Tile& tile)
{
    return !tile.isOnMapEdge() && tile.getLevel() >= 2 && tile.getCity() == nullptr;
}

void VisitTile::updateClearedTiles(const Unit* leaving)
{
    const std::size_t before = clearedTiles.size();
    for (Tile* tile : visitedTiles) {
        if (std::find(clearedTiles.begin(), clearedTiles.end(), tile) == clearedTiles.end() &&
            !isEnemyUnitNear(*tile, leaving)) {
            clearedTiles.push_back(tile);
        }
    }
    if (clearedTiles.size() != before) {
        onProgress();
    }
}

void VisitTile::onProgress()
{
    if (!targetTiles.empty() || (data->clearEnemies && clearedTiles.size() < visitedTiles.size())) {
        setUpdated();
    } else {
        complete();
    }
}

} // namespace brennix::world::quest::objective

#include "Brennix/World/Quest/Objective/Map/ScanTiles.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Condition/TileSelector.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::quest::objective {

namespace {

const char* const scanName = "OrbitalScan";

} // namespace

// Open ground near the player's cities that a scan can show something new on.
class ScanTiles::TileSelector : public NearCityTileSelector {
public:
    using NearCityTileSelector::NearCityTileSelector;

    bool isExcluded(const Tile& tile) const override
    {
        return tile.isOnMapEdge() || tile.getLevel() < 2 || tile.getUnit() != nullptr || tile.getCity() != nullptr;
    }
};

ScanTiles::ScanTiles(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void ScanTiles::deserializeNode(const Node& node)
{
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else {
        Objective::deserializeNode(node);
    }
}

void ScanTiles::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() != 2) {
        return;
    }
    const TileManager& tiles = getWorld().getTileManager();
    std::vector<Tile*> toScan = deserializeEntityPointers<Tile>(packet, tiles);
    std::vector<Tile*> scanned = deserializeEntityPointers<Tile>(packet, tiles);
    if (!packet.isValid()) {
        return;
    }
    // Only the number of scanned tiles is shown; a tile still to scan must be one.
    toScan.erase(std::remove(toScan.begin(), toScan.end(), nullptr), toScan.end());
    tilesToScan = std::move(toScan);
    scannedTiles = std::move(scanned);
}

void ScanTiles::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 2) {
        serializeEntityPointers(packet, tilesToScan);
        serializeEntityPointers(packet, scannedTiles);
    }
}

void ScanTiles::addToListeners() { getWorld().getPlayerManager().getListeners().add(*this); }

void ScanTiles::removeFromListeners() { getWorld().getPlayerManager().getListeners().remove(*this); }

std::string ScanTiles::getDescription() const
{
    // A faction without the scan should not be given this objective; its text still shows.
    const action::Action* scan = getPlayer().getActions().find(scanName);
    const std::string name = scan != nullptr ? scan->getName()
                                             : getWorld().getLanguage().get(std::string("Actions/") + scanName, true);
    return formatDescription(getOwnDescriptionKey(), {name, ferun::core::toString(scannedTiles.size()),
                                                      ferun::core::toString(data->count)});
}

void ScanTiles::start()
{
    TileSelector selector(getPlayer());
    selector.initialize();
    for (std::uint32_t index = 0; index < data->count; ++index) {
        Tile* tile = selector.select();
        if (tile == nullptr) {
            break;
        }
        tilesToScan.push_back(tile);
    }
    Objective::start();
}

void ScanTiles::onMessage(const PlayerOrderEndedMessage& message)
{
    const Player* player = message.findEntity();
    if (player == nullptr || player != &getPlayer()) {
        return;
    }
    const Order& order = player->getCurrentOrder();
    const action::Action* action = order.findAction();
    if (action == nullptr || action->getData().getName() != scanName) {
        return;
    }
    const auto found = std::find(tilesToScan.begin(), tilesToScan.end(), order.target);
    if (order.target != nullptr && found != tilesToScan.end()) {
        tilesToScan.erase(found);
        scannedTiles.push_back(order.target);
    }
    if (tilesToScan.empty()) {
        complete();
    } else {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective

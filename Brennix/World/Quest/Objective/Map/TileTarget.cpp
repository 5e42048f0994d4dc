#include "Brennix/World/Quest/Objective/Map/TileTarget.h"

#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Map/Feature.h"

#include <cstdint>

namespace brennix::world::quest::objective {

void TileTarget::serialize(const World& world, ferun::core::Packet& packet) const
{
    if (world.getSerializerPass() == 2) {
        packet.encode(tile != nullptr ? static_cast<std::int32_t>(tile->getID()) : std::int32_t{-1});
    }
}

void TileTarget::deserialize(const World& world, ferun::core::Packet& packet)
{
    if (world.getSerializerPass() == 2) {
        Tile* next = nullptr;
        packet.decodeEntity(next, world.getTileManager());
        if (packet.isValid()) {
            tile = next;
        }
    }
}

std::vector<Tile*> TileTarget::asList() const
{
    if (tile == nullptr) {
        return {};
    }
    return {tile};
}

} // namespace brennix::world::quest::objective

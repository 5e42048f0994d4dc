#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace brennix::world {

// The record of every list of entity references (cargo slots, item slots, spawned units): the
// count, then each id, -1 for an empty entry.
template <typename T>
void serializeEntityPointers(ferun::core::Packet& packet, const std::vector<T*>& entities)
{
    if (entities.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ferun::core::Exception("Vector contains too many elements.");
    }
    packet.encode(static_cast<std::uint32_t>(entities.size()));
    for (const T* entity : entities) {
        packet.encode(entity != nullptr ? static_cast<std::int32_t>(entity->getID()) : std::int32_t{-1});
    }
}

// Reads such a list: the count is bounded by the bytes left (each entry takes four), an id that
// names nothing gives an empty entry. An invalid packet leaves the list empty.
template <typename T, typename Manager>
std::vector<T*> deserializeEntityPointers(ferun::core::Packet& packet, const Manager& manager)
{
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    std::vector<T*> entities;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        T* entity = nullptr;
        packet.decodeEntity(entity, manager);
        entities.push_back(entity);
    }
    if (!packet.isValid()) {
        entities.clear();
    }
    return entities;
}

} // namespace brennix::world

#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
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

// The record of a set of entity references (discovered players, seen tiles): the count, then
// each id in ascending order whatever order the set keeps, so one state gives one record.
template <typename T, typename Compare>
void serializeEntityPointers(ferun::core::Packet& packet, const std::set<T*, Compare>& entities)
{
    if (entities.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ferun::core::Exception("Set contains too many elements.");
    }
    std::vector<std::uint32_t> ids;
    ids.reserve(entities.size());
    for (const T* entity : entities) {
        FERUN_ASSERT(entity);
        ids.push_back(entity->getID());
    }
    std::sort(ids.begin(), ids.end());
    packet.encode(static_cast<std::uint32_t>(ids.size()));
    for (const std::uint32_t id : ids) {
        packet.encode(id);
    }
}

// Reads such a set in place of the old one. Every id must name an entity of the manager: one
// that does not marks the packet invalid ("Entity does not exist.") and the set is left as it
// was, as it is for a record cut short.
template <typename T, typename Compare, typename Manager>
void deserializeEntityPointers(ferun::core::Packet& packet, std::set<T*, Compare>& entities, const Manager& manager)
{
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    std::set<T*, Compare> read;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::uint32_t id = 0;
        packet.decode(id);
        if (!packet.isValid()) {
            break;
        }
        T* entity = manager.find(id);
        if (entity == nullptr) {
            packet.invalidate("Entity does not exist.");
            break;
        }
        read.insert(entity);
    }
    if (packet.isValid()) {
        entities = std::move(read);
    }
}

// The record of a set of data types (discovered unit types, researched upgrades): the count,
// then each name in ascending order.
template <typename T, typename Compare>
void serializeResourcePointers(ferun::core::Packet& packet, const std::set<const T*, Compare>& resources)
{
    if (resources.size() > std::numeric_limits<std::uint32_t>::max()) {
        throw ferun::core::Exception("Set contains too many elements.");
    }
    std::vector<std::string> names;
    names.reserve(resources.size());
    for (const T* resource : resources) {
        FERUN_ASSERT(resource);
        names.push_back(resource->getName());
    }
    std::sort(names.begin(), names.end());
    packet.encode(static_cast<std::uint32_t>(names.size()));
    for (const std::string& name : names) {
        packet.encode(name);
    }
}

// Reads such a set in place of the old one; a name this machine does not know becomes the
// manager's fallback type (the manager logs it). A record cut short leaves the set as it was.
template <typename T, typename Compare, typename Manager>
void deserializeResourcePointers(ferun::core::Packet& packet, std::set<const T*, Compare>& resources, Manager& manager)
{
    // A name takes at least its terminating NUL.
    const std::uint32_t count = packet.readCount(1);
    std::vector<std::string> names;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::string name;
        packet.decode(name);
        names.push_back(std::move(name));
    }
    if (!packet.isValid()) {
        return;
    }
    std::set<const T*, Compare> read;
    for (const std::string& name : names) {
        read.insert(&manager.get(name, true));
    }
    resources = std::move(read);
}

} // namespace brennix::world

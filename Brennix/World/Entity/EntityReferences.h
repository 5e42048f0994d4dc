#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brennix::world {

// The records of cities, building groups and buildings name each other by id. A list is a
// 32-bit count and the ids; a single reference is an id, all bits set for none.
template <typename T>
void encodeReferences(ferun::core::Packet& packet, const std::vector<T*>& entities)
{
    if (entities.size() > ferun::core::limits::maxContainerCount) {
        FERUN_THROW("Vector contains too many elements.");
    }
    packet.encode(static_cast<std::uint32_t>(entities.size()));
    for (const T* entity : entities) {
        packet.encodeEntityID(entity);
    }
}

// One reference: none, or an id that must name an entity of the manager; any other id makes
// the packet invalid (a record that names what is not there is corrupt). False when invalid.
template <typename T, typename Manager>
bool decodeReference(ferun::core::Packet& packet, T*& entity, const Manager& manager, const char* kind)
{
    std::uint32_t id = 0;
    packet.decode(id);
    entity = nullptr;
    if (!packet.isValid()) {
        return false;
    }
    if (id == ferun::core::Entity::noID) {
        return true;
    }
    entity = manager.find(id);
    if (entity == nullptr) {
        packet.invalidate(std::string("Corrupt stream: ") + kind + " " + ferun::core::toString(id) + " does not exist.");
        return false;
    }
    return true;
}

// A list whose every id names an entity; the count is bounded by the bytes left. False, and
// the list untouched, when anything is wrong.
template <typename T, typename Manager>
bool decodeReferences(ferun::core::Packet& packet, std::vector<T*>& entities, const Manager& manager, const char* kind)
{
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    std::vector<T*> read;
    read.reserve(count);
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        T* entity = nullptr;
        if (!decodeReference(packet, entity, manager, kind)) {
            return false;
        }
        if (entity == nullptr) {
            packet.invalidate(std::string("Corrupt stream: a list of ") + kind + "s names none.");
            return false;
        }
        read.push_back(entity);
    }
    if (!packet.isValid()) {
        return false;
    }
    entities = std::move(read);
    return true;
}

} // namespace brennix::world

#pragma once

#include "Brennix/World/Type/EntityTypeSerializer.h"
#include "Ferun/Core/Entity.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Packet.h"

// Entities read from XML too (actions) take part in overload resolution with their tree form.
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace brennix::world {

// The save and transfer form of one entity manager. The first pass writes the number of
// entities and, per entity in id order, what the type serializer writes, the 32-bit id and the
// entity's own first-pass record; every later pass only each entity's own record.
template <typename T, typename Manager>
void serializeEntityManager(ferun::core::Packet& packet, const Manager& manager,
                            const EntityTypeSerializer<T>& serializer, int pass)
{
    const std::vector<T*> entities = manager.getAll();
    if (pass == 1) {
        const auto count = static_cast<std::uint64_t>(
            std::count_if(entities.begin(), entities.end(), [](const T* entity) { return entity != nullptr; }));
        if (count > ferun::core::limits::maxContainerCount) {
            FERUN_THROW("Manager contains too many entities.");
        }
        packet.encode(static_cast<std::uint32_t>(count));
        for (const T* entity : entities) {
            if (entity != nullptr) {
                serializer.writeType(packet, *entity);
                packet.encode(entity->getID());
                entity->serialize(packet);
            }
        }
        return;
    }
    for (const T* entity : entities) {
        if (entity != nullptr) {
            entity->serialize(packet);
        }
    }
}

// Reads what serializeEntityManager wrote. The first pass re-creates the entities under their
// ids; the stream comes from a file or a peer, so the count is bounded by the bytes left (an id
// alone takes four), an id that is "none", beyond the entity cap, taken already or given twice
// makes the stream corrupt, and a corrupt or short stream adds nothing at all: the packet is
// left invalid and false returned.
template <typename T, typename Manager>
bool deserializeEntityManager(ferun::core::Packet& packet, Manager& manager, const EntityTypeSerializer<T>& serializer,
                              World& world, int pass)
{
    if (pass != 1) {
        for (T* entity : manager.getAll()) {
            if (entity != nullptr) {
                entity->deserialize(packet);
            }
        }
        return packet.isValid();
    }
    const std::uint32_t count = packet.readCount(sizeof(std::uint32_t));
    std::vector<std::pair<std::uint32_t, std::unique_ptr<T>>> read;
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        std::unique_ptr<T> entity = serializer.create(packet, world);
        std::uint32_t id = ferun::core::Entity::noID;
        packet.decode(id);
        if (!packet.isValid() || entity == nullptr) {
            break;
        }
        if (id == ferun::core::Entity::noID || id > ferun::core::limits::maxEntityID) {
            packet.invalidate("Corrupt stream: entity ID " + ferun::core::toString(id) + ".");
            break;
        }
        entity->deserialize(packet);
        read.emplace_back(id, std::move(entity));
    }
    if (!packet.isValid()) {
        return false;
    }
    std::vector<std::uint32_t> ids;
    ids.reserve(read.size());
    for (const auto& [id, entity] : read) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if ((index > 0 && ids[index] == ids[index - 1]) || manager.find(ids[index]) != nullptr) {
            packet.invalidate("Corrupt stream: entity ID " + ferun::core::toString(ids[index]) + " given twice.");
            return false;
        }
    }
    for (auto& [id, entity] : read) {
        manager.add(std::move(entity), id);
    }
    return true;
}

} // namespace brennix::world

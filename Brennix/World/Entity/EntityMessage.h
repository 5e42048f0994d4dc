#pragma once

#include "Ferun/Core/Entity.h"
#include "Ferun/Core/EntityManager.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Message.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::world {

class Building;
class BuildingGroup;
class City;
class Feature;
class Item;
class Player;
class Tile;
class Trait;
class Unit;
class Weapon;
class World;
namespace action {
class Action;
}
namespace quest {
class Quest;
}

// The world's store of one entity kind, by which a message from a peer resolves its ids.
template <typename E>
ferun::core::EntityManager<E>& getEntityManager(World& world);
template <>
ferun::core::EntityManager<action::Action>& getEntityManager<action::Action>(World& world);
template <>
ferun::core::EntityManager<Building>& getEntityManager<Building>(World& world);
template <>
ferun::core::EntityManager<BuildingGroup>& getEntityManager<BuildingGroup>(World& world);
template <>
ferun::core::EntityManager<City>& getEntityManager<City>(World& world);
template <>
ferun::core::EntityManager<Feature>& getEntityManager<Feature>(World& world);
template <>
ferun::core::EntityManager<Item>& getEntityManager<Item>(World& world);
template <>
ferun::core::EntityManager<Player>& getEntityManager<Player>(World& world);
template <>
ferun::core::EntityManager<quest::Quest>& getEntityManager<quest::Quest>(World& world);
template <>
ferun::core::EntityManager<Tile>& getEntityManager<Tile>(World& world);
template <>
ferun::core::EntityManager<Trait>& getEntityManager<Trait>(World& world);
template <>
ferun::core::EntityManager<Unit>& getEntityManager<Unit>(World& world);
template <>
ferun::core::EntityManager<Weapon>& getEntityManager<Weapon>(World& world);

// An empty entity of kind E bound to the world, ready to read its record from a peer.
template <typename E>
std::unique_ptr<E> makeEmptyEntity(World& world)
{
    return std::make_unique<E>(world);
}
template <>
std::unique_ptr<Unit> makeEmptyEntity<Unit>(World& world);
// An action's kind is not in its record (actions reach a peer inside their actor's record), so
// there is no empty action to read one into: none.
template <>
std::unique_ptr<action::Action> makeEmptyEntity<action::Action>(World& world);

// The registered name of the prototype or template an entity was copied from, and a new entity
// copied from the one of that name (the registry's fallback for a name it lacks; none when it has
// no fallback either). Actions come from the action types, quests from the factions' quest
// templates.
template <typename E>
std::string getPrototypeName(const E& entity);
template <typename E>
std::unique_ptr<E> makeFromPrototype(World& world, const std::string& name);
template <>
std::string getPrototypeName<action::Action>(const action::Action& entity);
template <>
std::unique_ptr<action::Action> makeFromPrototype<action::Action>(World& world, const std::string& name);
template <>
std::string getPrototypeName<quest::Quest>(const quest::Quest& entity);
template <>
std::unique_ptr<quest::Quest> makeFromPrototype<quest::Quest>(World& world, const std::string& name);

// The entry of the name in a registry of prototypes, else the registry's fallback, else none: a
// peer may name anything.
template <typename Registry>
auto* findPrototype(const Registry& registry, const std::string& name)
{
    auto* found = registry.find(name);
    if (found == nullptr && !registry.getFallbackName().empty()) {
        found = &registry.get(name, true);
    }
    return found;
}

// Whether the world runs the rules (a missing entity in a peer's message is then the peer's
// problem) or is a client's replica (where it means the replica is out of step).
bool isAuthoritativeWorld(const World& world);
// The pass of the world's five-pass serializer (the version stays the world's).
int getSerializerPass(const World& world);
void setSerializerPass(World& world, int pass);

// A message about one entity of kind E for listeners of L. The sender names the entity; a
// message made for reading from a peer names it once read. Over the network it is the entity's
// 32-bit id; the kinds of message below add their own parts.
template <typename E, typename L>
class EntityMessage : public ferun::core::Message<L>, public ferun::core::Serializable {
public:
    EntityMessage(E& entity, World& world) : entity(&entity), world(world) {}
    // Empty, to be read from a peer.
    explicit EntityMessage(World& world) : world(world) {}

    // Asserts "entity".
    E& getEntity() const
    {
        FERUN_ASSERT(entity);
        return *entity;
    }
    E* findEntity() const { return entity; }
    World& getWorld() const { return world; }


    // Asserts "entity".
    void serialize(ferun::core::Packet& packet) const override
    {
        FERUN_ASSERT(entity);
        packet.encode(entity->getID());
    }

    // Resolves the id by position, never by search. An id nobody holds leaves the message
    // without entity on the host, where the handler tests for it; on a client it throws
    // "Assertion \"entity\" failed: <id>". A short packet resolves nothing.
    void deserialize(ferun::core::Packet& packet) override { resolve(packet); }

protected:
    void setEntity(E* next) { entity = next; }

    bool resolve(ferun::core::Packet& packet)
    {
        std::uint32_t id = 0;
        packet.decode(id);
        if (!packet.isValid()) {
            return false;
        }
        entity = getEntityManager<E>(world).find(id);
        if (entity == nullptr && !isAuthoritativeWorld(world)) {
            FERUN_ASSERT_MSG(entity, ferun::core::toString(id));
        }
        return entity != nullptr;
    }

    // The entity's own record for passes 1 to 5, as a save holds it.
    void serializeBody(ferun::core::Packet& packet) const
    {
        const int previous = getSerializerPass(world);
        for (int pass = 1; pass <= 5; ++pass) {
            setSerializerPass(world, pass);
            entity->serialize(packet);
        }
        setSerializerPass(world, previous);
    }

    // An id a peer gives a new entity: "none" and ids beyond the cap make the packet invalid.
    static bool acceptNewID(ferun::core::Packet& packet, std::uint32_t id)
    {
        if (!packet.isValid()) {
            return false;
        }
        if (id == ferun::core::Entity::noID || id > ferun::core::limits::maxEntityID) {
            packet.invalidate("Corrupt message: entity ID " + ferun::core::toString(id) + ".");
            return false;
        }
        return true;
    }

    // Registers the new entity under the id (a taken id throws "Entity already exists.") and
    // reads its record with it already registered, so references to itself resolve. A record
    // that fails takes the entity out again and destroys it.
    void addAndRead(ferun::core::Packet& packet, std::uint32_t id, std::unique_ptr<E> created)
    {
        ferun::core::EntityManager<E>& manager = getEntityManager<E>(world);
        entity = manager.add(std::move(created), id);
        deserializeBody(packet);
        if (!packet.isValid()) {
            entity = nullptr;
            manager.remove(id);
        }
    }

    // Reads the five passes into the entity; stops at the first that fails.
    void deserializeBody(ferun::core::Packet& packet)
    {
        E& target = getEntity();
        const int previous = getSerializerPass(world);
        for (int pass = 1; pass <= 5 && packet.isValid(); ++pass) {
            setSerializerPass(world, pass);
            // Picked by its exact type: entities that also read XML keep both overloads visible,
            // and resolving the call would need the property tree's definition.
            (target.*static_cast<void (E::*)(ferun::core::Packet&)>(&E::deserialize))(packet);
        }
        setSerializerPass(world, previous);
    }

private:
    E* entity = nullptr;
    World& world;
};

// An entity of kind E was added to the world. Its network form is the id and the entity's
// whole record: reading it makes the entity under that id (refusing "none", ids beyond the
// cap and ids taken) and reads the record with the entity already registered, so references
// to itself resolve. A record that fails takes the entity out again and destroys it.
template <typename E, typename L>
class EntityAddedMessage : public EntityMessage<E, L> {
public:
    using EntityMessage<E, L>::EntityMessage;

    void serialize(ferun::core::Packet& packet) const override
    {
        EntityMessage<E, L>::serialize(packet);
        this->serializeBody(packet);
    }

    void deserialize(ferun::core::Packet& packet) override
    {
        std::uint32_t id = 0;
        packet.decode(id);
        if (!this->acceptNewID(packet, id)) {
            return;
        }
        std::unique_ptr<E> empty = makeEmptyEntity<E>(this->getWorld());
        if (!empty) {
            packet.invalidate("Corrupt message: entity " + ferun::core::toString(id) + " has no network form.");
            return;
        }
        this->addAndRead(packet, id, std::move(empty));
    }
};

// An entity copied from a named prototype was added (an action, a quest). Its network form
// leads with the prototype's name, since the record alone cannot say what kind of entity to
// make: the name, the id, then the record. Reading copies the prototype of that name and
// registers the copy as an added entity does; a name with no prototype and no fallback makes the
// packet invalid.
template <typename E, typename L, typename Base>
class NamedEntityAddedMessage : public Base {
public:
    using Base::Base;

    // Asserts "entity".
    void serialize(ferun::core::Packet& packet) const override
    {
        const E& entity = this->getEntity();
        packet.encode(getPrototypeName(entity));
        packet.encode(entity.getID());
        this->serializeBody(packet);
    }

    void deserialize(ferun::core::Packet& packet) override
    {
        std::string name;
        std::uint32_t id = 0;
        packet.decode(name);
        packet.decode(id);
        if (!this->acceptNewID(packet, id)) {
            return;
        }
        std::unique_ptr<E> created = makeFromPrototype<E>(this->getWorld(), name);
        if (!created) {
            packet.invalidate("Corrupt message: no prototype \"" + name + "\".");
            return;
        }
        this->addAndRead(packet, id, std::move(created));
    }
};

// An entity of kind E changed: the id and the entity's whole record, read over the entity the
// receiving world holds.
template <typename E, typename L>
class EntityUpdatedMessage : public EntityMessage<E, L> {
public:
    using EntityMessage<E, L>::EntityMessage;

    void serialize(ferun::core::Packet& packet) const override
    {
        EntityMessage<E, L>::serialize(packet);
        this->serializeBody(packet);
    }

    void deserialize(ferun::core::Packet& packet) override
    {
        if (this->resolve(packet)) {
            this->deserializeBody(packet);
        }
    }
};

// The same for the actor kinds (units, cities, building groups, players).
template <typename E, typename L>
class ActorAddedMessage : public EntityAddedMessage<E, L> {
public:
    using EntityAddedMessage<E, L>::EntityAddedMessage;
};

template <typename E, typename L>
class ActorUpdatedMessage : public EntityUpdatedMessage<E, L> {
public:
    using EntityUpdatedMessage<E, L>::EntityUpdatedMessage;
};

} // namespace brennix::world

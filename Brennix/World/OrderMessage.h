#pragma once

#include "Brennix/World/Order.h"
#include "Ferun/Core/Message.h"
#include "Ferun/Core/Packet.h"

#include <cstdint>

namespace brennix::world {

class World;

// The order messages of an actor kind E for listeners L. Begun and ended carry the actor only
// (its Updated message has brought the order already); enqueued and execute carry a copy of
// the order; cancelled carries the order's id. On a replica the enqueue, execute and cancel
// messages are the player's requests, which the network session forwards to the host.
template <typename E, typename L>
class EntityOrderMessage : public ferun::core::Message<L> {
public:
    EntityOrderMessage(E& entity, World& world) : entity(entity), world(world) {}

    E& getEntity() const { return entity; }
    World& getWorld() const { return world; }
    void serialize(ferun::core::Packet& packet) const { packet.encodeEntityID(&entity); }

private:
    E& entity;
    World& world;
};

template <typename E, typename L, int Tag>
class EntityOrderRecordMessage : public ferun::core::Message<L> {
public:
    EntityOrderRecordMessage(E& entity, const Order& order, World& world) : entity(entity), order(order), world(world) {}

    E& getEntity() const { return entity; }
    const Order& getOrder() const { return order; }
    World& getWorld() const { return world; }

private:
    E& entity;
    Order order;
    World& world;
};

template <typename E, typename L>
class EntityOrderCanceledMessage : public ferun::core::Message<L> {
public:
    EntityOrderCanceledMessage(E& entity, std::uint32_t orderID, World& world)
        : entity(entity), orderID(orderID), world(world)
    {
    }

    E& getEntity() const { return entity; }
    std::uint32_t getOrderID() const { return orderID; }
    World& getWorld() const { return world; }

private:
    E& entity;
    std::uint32_t orderID;
    World& world;
};

// Distinct classes for the two order-carrying messages and for begun and ended, so each has its
// own handler.
template <typename E, typename L, int Tag>
class EntityOrderEventMessage : public EntityOrderMessage<E, L> {
public:
    using EntityOrderMessage<E, L>::EntityOrderMessage;
};

namespace order_message {
inline constexpr int begun = 0;
inline constexpr int ended = 1;
inline constexpr int enqueued = 2;
inline constexpr int execute = 3;
} // namespace order_message

} // namespace brennix::world

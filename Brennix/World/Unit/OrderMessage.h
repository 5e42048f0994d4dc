#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Unit/Order.h"

#include <cstdint>

namespace brennix::world {

class Actor;
class Player;

// Reads an order's action and target ids into an order of the receiving world (its own id,
// turn and turn group). An action id nobody holds and a target id that is neither "none" nor a
// tile make the packet invalid: they come from a peer.
void decodeOrder(ferun::core::Packet& packet, World& world, Order& order);
// Writes the order's action id (asserts "action") and its target's id, "none" without target.
void encodeOrder(ferun::core::Packet& packet, const Order& order);
// Whether a client's order request may be carried out for the sending player: the sender
// plays the actor, the action is one of the actor's own, a target is given when the action
// takes one, a request to execute at once also finds the action usable, and the map editing
// actions are refused unless the game's multiplayer map editor is on.
bool isOrderRequestAllowed(const Actor& actor, const Order& order, const Player& sender, bool execute);
bool isCancelRequestAllowed(const Actor& actor, const Player& sender);

// The actor's current order began or ended: the actor only (its Updated message has brought
// the order already).
template <typename E, typename L>
class ActorOrderBegunMessage : public EntityMessage<E, L> {
public:
    using EntityMessage<E, L>::EntityMessage;
};

template <typename E, typename L>
class ActorOrderEndedMessage : public EntityMessage<E, L> {
public:
    using EntityMessage<E, L>::EntityMessage;
};

// A message that carries an order: the actor's id, the action's id and the target tile's id.
// Read, the order is rebuilt on the receiving world.
template <typename E, typename L>
class ActorOrderRecordMessage : public EntityMessage<E, L> {
public:
    ActorOrderRecordMessage(E& entity, const Order& order, World& world) : EntityMessage<E, L>(entity, world), order(order)
    {
    }
    explicit ActorOrderRecordMessage(World& world) : EntityMessage<E, L>(world) {}

    const Order& getOrder() const { return order; }


    void serialize(ferun::core::Packet& packet) const override
    {
        EntityMessage<E, L>::serialize(packet);
        encodeOrder(packet, order);
    }

    void deserialize(ferun::core::Packet& packet) override
    {
        EntityMessage<E, L>::deserialize(packet);
        if (packet.isValid()) {
            decodeOrder(packet, this->getWorld(), order);
        }
    }

private:
    Order order;
};

// A client asks the host to queue an order, or to carry it out at once.
template <typename E, typename L>
class ActorOrderEnqueuedMessage : public ActorOrderRecordMessage<E, L> {
public:
    using ActorOrderRecordMessage<E, L>::ActorOrderRecordMessage;

    // The host's test of the request from that player (never trust the client).
    bool isAllowedFor(const Player& sender) const
    {
        return this->findEntity() != nullptr && isOrderRequestAllowed(*this->findEntity(), this->getOrder(), sender, false);
    }
};

template <typename E, typename L>
class ActorExecuteOrderMessage : public ActorOrderRecordMessage<E, L> {
public:
    using ActorOrderRecordMessage<E, L>::ActorOrderRecordMessage;

    bool isAllowedFor(const Player& sender) const
    {
        return this->findEntity() != nullptr && isOrderRequestAllowed(*this->findEntity(), this->getOrder(), sender, true);
    }
};

// The host carried an order out at once; clients rebuild it.
template <typename E, typename L>
class ActorOrderExecutedMessage : public ActorOrderRecordMessage<E, L> {
public:
    using ActorOrderRecordMessage<E, L>::ActorOrderRecordMessage;
};

// A client asks the host to cancel a queued order: the actor's id and the order's id.
template <typename E, typename L>
class ActorOrderCanceledMessage : public EntityMessage<E, L> {
public:
    ActorOrderCanceledMessage(E& entity, std::uint32_t orderID, World& world)
        : EntityMessage<E, L>(entity, world), orderID(orderID)
    {
    }
    explicit ActorOrderCanceledMessage(World& world) : EntityMessage<E, L>(world) {}

    std::uint32_t getOrderID() const { return orderID; }

    bool isAllowedFor(const Player& sender) const
    {
        return this->findEntity() != nullptr && isCancelRequestAllowed(*this->findEntity(), sender);
    }


    void serialize(ferun::core::Packet& packet) const override
    {
        EntityMessage<E, L>::serialize(packet);
        packet.encode(orderID);
    }

    void deserialize(ferun::core::Packet& packet) override
    {
        EntityMessage<E, L>::deserialize(packet);
        std::uint32_t id = 0;
        packet.decode(id);
        if (packet.isValid()) {
            orderID = id;
        }
    }

private:
    std::uint32_t orderID = 0;
};

} // namespace brennix::world

#pragma once

#include "Brennix/World/Entity/EntityMessage.h"
#include "Brennix/World/Entity/EntityRemovedMessage.h"
#include "Brennix/World/Unit/OrderMessage.h"
#include "Ferun/Core/Listener.h"

#include <string>
#include <utility>

namespace brennix::world {

class Item;
class Player;
class PlayerListener;
namespace action {
class Tactic;
}

// The player's own order began, or was carried out at once (the message carries that order).
using PlayerOrderBegunMessage = ActorOrderBegunMessage<Player, PlayerListener>;
using PlayerOrderEndedMessage = ActorOrderEndedMessage<Player, PlayerListener>;
using PlayerExecuteOrderMessage = ActorExecuteOrderMessage<Player, PlayerListener>;
// A client asks the host to queue one of its player's orders, or to cancel a queued one.
using PlayerOrderEnqueuedMessage = ActorOrderEnqueuedMessage<Player, PlayerListener>;
using PlayerOrderCanceledMessage = ActorOrderCanceledMessage<Player, PlayerListener>;

// The player changed: its whole record travels with the message.
using PlayerUpdatedMessage = ActorUpdatedMessage<Player, PlayerListener>;
// A player joined the world (a scene built late hears the existing ones replayed).
using PlayerAddedMessage = ActorAddedMessage<Player, PlayerListener>;
// A player left the world: a seat taken out of the lobby, or every player when the world is
// emptied for good.
using PlayerRemovedMessage = ActorRemovedMessage<Player, PlayerListener>;

// A stockpile of the player changed: the change (new minus old) and the resource's name
// ("Biomass" ... "Research"). Over the network it travels as the player only.
class PlayerResourcesChangedMessage : public EntityMessage<Player, PlayerListener> {
public:
    PlayerResourcesChangedMessage(Player& player, World& world, double change, std::string resource)
        : EntityMessage<Player, PlayerListener>(player, world), change(change), resource(std::move(resource))
    {
    }
    double getChange() const { return change; }
    const std::string& getResource() const { return resource; }

private:
    double change;
    std::string resource;
};

// The player received an item (bought or as a reward). Over the network it travels as the
// player only.
class PlayerItemAddedMessage : public EntityMessage<Player, PlayerListener> {
public:
    PlayerItemAddedMessage(Player& player, World& world, Item& item)
        : EntityMessage<Player, PlayerListener>(player, world), item(item)
    {
    }
    Item& getItem() const { return item; }

private:
    Item& item;
};

// The player activated a tactic (a prayer, a purchase, a rite of one of its cities).
class PlayerTacticActivatedMessage : public EntityMessage<Player, PlayerListener> {
public:
    PlayerTacticActivatedMessage(Player& player, World& world, const action::Tactic& tactic)
        : EntityMessage<Player, PlayerListener>(player, world), tactic(tactic)
    {
    }
    const action::Tactic& getTactic() const { return tactic; }

private:
    const action::Tactic& tactic;
};

// The player parted with an item (sold it).
class PlayerItemRemovedMessage : public EntityMessage<Player, PlayerListener> {
public:
    PlayerItemRemovedMessage(Player& player, World& world, Item& item)
        : EntityMessage<Player, PlayerListener>(player, world), item(item)
    {
    }
    Item& getItem() const { return item; }

private:
    Item& item;
};

// The player's unit fought while attacking and its player gained influence from it: the amount.
class PlayerGainedInfluenceFromCombatMessage : public EntityMessage<Player, PlayerListener> {
public:
    PlayerGainedInfluenceFromCombatMessage(Player& player, World& world, double influence)
        : EntityMessage<Player, PlayerListener>(player, world), influence(influence)
    {
    }
    double getInfluence() const { return influence; }

private:
    double influence;
};

// The host measured a new ping of the player's connection: the player's id and its ping, which
// a client writes into its own player.
class PlayerPingUpdatedMessage : public EntityMessage<Player, PlayerListener> {
public:
    using EntityMessage<Player, PlayerListener>::EntityMessage;

    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
};

// Hears the changes of the world's players; every handler does nothing unless overridden.
class PlayerListener : public ferun::core::Listener {
public:
    virtual void onMessage(const PlayerUpdatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerResourcesChangedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerItemAddedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerTacticActivatedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerItemRemovedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerGainedInfluenceFromCombatMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerOrderBegunMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerExecuteOrderMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerOrderEnqueuedMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerOrderCanceledMessage& message) { static_cast<void>(message); }
    virtual void onMessage(const PlayerPingUpdatedMessage& message) { static_cast<void>(message); }
    // Sent while the ended order is still the player's current one.
    virtual void onMessage(const PlayerOrderEndedMessage& message) { static_cast<void>(message); }
};

} // namespace brennix::world

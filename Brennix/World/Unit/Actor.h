#pragma once

#include "Brennix/World/Entity/Entity.h"
#include "Brennix/World/Type/Hint/Hintable.h"
#include "Brennix/World/Unit/Order.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

namespace brennix::world {

class ActorType;
class HintBuilder;
class Item;
class ModifierParameters;
class Payable;
class Player;
class Tile;
class Unit;
class Upgrade;
namespace action {
class Action;
class Actions;
} // namespace action

// The base of everything that takes orders: units, cities, building groups and players. An
// actor has a type whose actions it copies, an owner and a player on whose side it acts (who
// pays its costs and in whose turn it is processed), traits, and an order queue: one current
// order and a list of queued ones.
//
// On an authoritative world the queue operations change the queue, begin and end actions and pay
// and refund costs. On a replica the operations a player can trigger (enqueue, execute, cancel)
// change nothing: they call the matching hook, whose message the network session forwards to the
// host; the host's Updated messages then bring the replica's queue up to date.
class Actor : public Entity, public Hintable, public Traitable, public ferun::core::Serializable {
public:
    // Owner and player are the given player (none for actors about to be read from a packet).
    explicit Actor(World& world, Player* player = nullptr);
    ~Actor() override;

    // Asserts "type", "owner" and "player".
    const ActorType& getType() const;
    const ActorType* findActorType() const { return type; }
    Player& getOwner() const;
    Player* findOwner() const { return owner; }
    Player& getPlayer() const;
    Player* findPlayer() const { return player; }
    // The actor as a unit; null for every other kind. The computer players ask it of every
    // candidate order they score, and a cast across the actor's several bases costs more there
    // than the rest of the question.
    virtual Unit* asUnit() { return nullptr; }
    virtual const Unit* asUnit() const { return nullptr; }

    // Stores the type only.
    void setType(const ActorType* next) { type = next; }
    // Stores player and type, then makes the type's actions.
    void setTypeAndPlayer(const ActorType& nextType, Player& nextPlayer);
    // The temporary copy of a preview: id, owner, player and type, copies of the traits and
    // clones of the actions (inside a temporary scope).
    void copyFrom(const Actor& source);

    action::Actions& getActions() const { return *actions; }
    const Order& getCurrentOrder() const { return currentOrder; }
    const std::list<Order>& getOrders() const { return orders; }
    double getOrderDuration() const { return orderDuration; }
    double getOrderElapsed() const { return orderElapsed; }
    void setProgress(double next) { progress = next; }
    // The best score among the computer player's candidates applied to the actor in the running
    // pass; only the order agent reads and writes it, and nothing saves it.
    double getAIOrderScore() const { return aiOrderScore; }
    void setAIOrderScore(double next) { aiOrderScore = next; }

    // Pays the action's costs and appends the order; the frame step begins it.
    void enqueueOrder(const Order& order);
    // Throws "Invalid action: \"<name>\"" when the actor has no action of that name.
    void enqueueOrderByActionName(const std::string& name, Tile* target);
    // An instant order: run at once when valid.
    void executeOrder(const Order& order);
    // Makes the order the current one and begins it.
    void setOrder(const Order& order);
    void setOrderByActionName(const std::string& name, Tile* target);
    // The current order is done: it leaves the queue's front and the actor goes back to "Idle".
    void endOrder();
    // A peer may send any id: an id not queued logs a warning and changes nothing.
    void cancelOrder(std::uint32_t id);
    void cancelQueuedOrder(std::list<Order>::iterator position);
    void cancelFirstQueuedOrder() { cancelQueuedOrder(orders.begin()); }
    void cancelAllOrders();
    // The item leaves the actor: the queued orders of its actions go, except the front one.
    void cancelOrdersUsingItem(const Item& item);

    // The first queued order that is not a plain movement, else the front; null when none.
    const Order* getNextOrder() const;
    bool hasQueuedOrderFromEarlierTurn() const;
    // Every queued order now belongs to the current turn.
    void restampQueuedOrders();
    // A timed order ends within a quarter of a second.
    void finishOrderSoon();
    // 1 when nothing remains, 99 when nothing is produced per turn, else at least 1.
    double getTurnsToComplete() const;
    // Empty unless the current action costs production.
    std::string getTurnsToCompleteText() const;

    // The per-frame queue step (authoritative world only).
    virtual void updateOrder(double elapsedTime);
    void update(double elapsedTime) override;

    // The player holds every cost of the payable in the resources its faction uses; no player:
    // nothing to pay with, so anything is affordable.
    virtual bool canAfford(const Payable& payable, const ModifierParameters& parameters) const;
    // Every stock the player's faction uses changes by the payable's cost times the factor
    // (1 pays, -1 refunds); only a payment is announced.
    virtual void pay(const Payable& payable, const ModifierParameters& parameters, double factor);
    // One cost line per stock resource, shown against the player's stock.
    virtual void addCostHint(HintBuilder& builder, const Payable& payable,
                             const ModifierParameters& parameters) const;
    virtual double getProgress() const { return progress; }
    virtual double getRemainingOrderTime() const { return orderDuration - orderElapsed; }
    virtual double getRemainingProductionCost() const;
    virtual bool isBusy() const { return orderDuration > 0.0; }
    virtual bool canAct() const;
    virtual bool needsOrders() const;
    virtual bool isSelectable() const;
    virtual void onUpgradeAdded(const Upgrade& upgrade);
    virtual void processTurn();
    virtual void onKilled() {}
    // The order hooks: the kinds publish their order messages.
    virtual void onExecuteOrder(const Order& order) { static_cast<void>(order); }
    virtual void onOrderBegun() {}
    virtual void onOrderCanceled(const Order& order) { static_cast<void>(order); }
    virtual void onOrderEnded() {}
    virtual void onOrderEnqueued(const Order& order) { static_cast<void>(order); }
    virtual void onOrderExecuted(const Order& order) { static_cast<void>(order); }
    virtual void setOwner(Player* next) { owner = next; }
    // Stores the player, then the queued orders are cancelled (on a replica: requested).
    virtual void setPlayer(Player* next);
    virtual void initializeActions();
    // Units begin queued orders only in the turn they were given (or re-stamped).
    virtual bool beginsQueuedOrdersInAnyTurn() const { return true; }

    std::string getDescription() const override;
    std::string getName() const override;
    std::string getFlavor() const override;
    // The properties of the type's modifiers for the actor's player, without a rank.
    std::string getProperties() const override;
    std::string getDetailedProperties() const override { return getProperties(); }

    bool meetsTraitRequirements(const Trait& trait) const override;
    bool isInnate(const Trait& trait) const override;
    void onTraitAdded(Trait& trait) override;
    void onTraitRemoved(Trait& trait) override;

    // The actor's part of its kind's record, in the world's serializer passes: its actions and
    // traits, then the order state (pass 1), owner and player (pass 2), the current order and
    // the queue (pass 3). Reading checks the whole part before applying it.
    void serialize(ferun::core::Packet& packet) const override;
    void deserialize(ferun::core::Packet& packet) override;
    using ferun::core::Serializable::deserialize;

private:
    // Makes the action a live copy of this actor: registered, or parked inside a temporary scope.
    action::Action& adoptAction(const action::Action& prototype);
    action::Action& findActionByName(const std::string& name) const;
    bool isCurrentTimed() const;
    void serializeActions(ferun::core::Packet& packet) const;
    void deserializeActions(ferun::core::Packet& packet);
    void serializeOrders(ferun::core::Packet& packet) const;
    void deserializeOrders(ferun::core::Packet& packet);

    double aiOrderScore = 0.0;
    double orderDuration = 0.0;
    double progress = 0.0;
    double orderElapsed = 0.0;
    std::unique_ptr<action::Actions> actions;
    Order currentOrder;
    std::list<Order> orders;
    Player* owner;
    Player* player;
    bool resetProgressOnNextOrder = true;
    // Counts the orders made current, so that setOrder sees a begin that set another order.
    std::uint64_t orderGeneration = 0;
    const ActorType* type = nullptr;
};

} // namespace brennix::world

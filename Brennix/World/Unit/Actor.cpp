#include "Brennix/World/Unit/Actor.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/ActorType.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Version.h"

#include <algorithm>
#include <cmath>

namespace brennix::world {

namespace {

std::int32_t currentTurn(const World& world) { return static_cast<std::int32_t>(worldParametersOf(world).getTurn()); }

const std::string& actionName(const action::Action* action)
{
    static const std::string none;
    return action == nullptr ? none : action->getData().baseName;
}

bool isStandingOrderName(const std::string& name)
{
    return name == "Heal" || name == "HoldPosition" || name == "Skip" || name == "Sleep";
}

} // namespace

Actor::Actor(World& world, Player* player)
    : Entity(world), Hintable(world), Traitable(world), actions(std::make_unique<action::Actions>(world)),
      owner(player), player(player)
{
}

// The actions go first (they leave the action manager), then the traits with the Traitable.
Actor::~Actor()
{
    orders.clear();
    actions->clear();
}

const ActorType& Actor::getType() const
{
    FERUN_ASSERT(type);
    return *type;
}

Player& Actor::getOwner() const
{
    FERUN_ASSERT(owner);
    return *owner;
}

Player& Actor::getPlayer() const
{
    FERUN_ASSERT(player);
    return *player;
}

void Actor::setTypeAndPlayer(const ActorType& nextType, Player& nextPlayer)
{
    player = &nextPlayer;
    type = &nextType;
    initializeActions();
}

action::Action& Actor::adoptAction(const action::Action& prototype)
{
    std::unique_ptr<action::Action> clone = prototype.clone();
    clone->setActor(this);
    action::Action& adopted = *clone;
    actions->add(std::move(clone));
    return adopted;
}

void Actor::copyFrom(const Actor& source)
{
    static_cast<ferun::core::Entity&>(*this) = static_cast<const ferun::core::Entity&>(source);
    owner = source.owner;
    player = source.player;
    type = source.type;
    source.getTraits().forEach([this](Trait& trait) { getTraits().add(std::make_unique<Trait>(trait)); });
    for (const action::Action* action : source.actions->getActions()) {
        adoptAction(*action);
    }
}

void Actor::initializeActions()
{
    currentOrder = Order();
    orders.clear();
    actions->clear();
    for (const action::Action* prototype : getType().getActions().getActions()) {
        adoptAction(*prototype);
    }
    setTraitsFromType(getType(), player);
    setOrderByActionName("Idle", nullptr);
}

action::Action& Actor::findActionByName(const std::string& name) const
{
    action::Action* action = actions->find(name);
    if (action == nullptr) {
        FERUN_THROW("Invalid action: \"" + name + "\"");
    }
    return *action;
}

void Actor::enqueueOrderByActionName(const std::string& name, Tile* target)
{
    enqueueOrder(Order(findActionByName(name), target));
}

void Actor::setOrderByActionName(const std::string& name, Tile* target)
{
    setOrder(Order(findActionByName(name), target));
}

void Actor::enqueueOrder(const Order& order)
{
    if (!isWorldAuthoritative(getWorld())) {
        onOrderEnqueued(order);
        return;
    }
    action::Action& action = order.getAction();
    if (action.refusesQueue() || !action.isAffordable()) {
        return;
    }
    // A standing order gives way to whatever comes next.
    if (isStandingOrderName(actionName(currentOrder.action))) {
        endOrder();
    }
    orders.push_back(order);
    action.payCost();
    updated = true;
}

void Actor::executeOrder(const Order& order)
{
    if (!isWorldAuthoritative(getWorld())) {
        onExecuteOrder(order);
        return;
    }
    action::Action& action = order.getAction();
    // An action that takes a tile needs one; the others (a rush of production, a weapon's cycle)
    // use none, and the screens give none.
    if ((order.target == nullptr && action.getData().selectableTarget) || !action.isValid(order.target)) {
        return;
    }
    action.execute(order.target);
    onOrderExecuted(order);
}

void Actor::setOrder(const Order& order)
{
    if (resetProgressOnNextOrder) {
        progress = 0.0;
    }
    // The tiles an action holds (an ability's area, a capture) are held only while it is the
    // current order: a unit on such a tile could otherwise never end its own order.
    if (currentOrder.action != nullptr) {
        currentOrder.action->clearAffectedTiles();
    }
    currentOrder = order;
    orderElapsed = 0.0;
    orderDuration = order.getAction().getDurationInSeconds();
    const std::uint64_t generation = ++orderGeneration;
    World& world = getWorld();
    if (isWorldTemporary(world)) {
        return;
    }
    action::Action& action = order.getAction();
    action.clearAffectedTiles();
    action.begin();
    // A begin may give the actor another order instead (a move stopped by an enemy makes Idle
    // current): that order has announced itself already, and this one never began.
    if (generation != orderGeneration) {
        return;
    }
    if (isWorldLive(world)) {
        for (Tile* tile : action.getAffectedTiles()) {
            tile->onUpdated();
        }
        action.onUpdated();
        onUpdated();
        onOrderBegun();
    }
}

void Actor::endOrder()
{
    if (!orders.empty() && orders.front().id == currentOrder.id) {
        orders.pop_front();
    }
    setOrderByActionName("Idle", nullptr);
}

bool Actor::isCurrentTimed() const
{
    return currentOrder.action != nullptr && currentOrder.action->getDurationInSeconds() > 0.0;
}

void Actor::cancelOrder(std::uint32_t orderID)
{
    const auto found =
        std::find_if(orders.begin(), orders.end(), [orderID](const Order& order) { return order.id == orderID; });
    if (found == orders.end()) {
        FERUN_LOG_WARNING("Could not find order with ID " + std::to_string(orderID) + " for " + getName());
        return;
    }
    cancelQueuedOrder(found);
}

void Actor::cancelQueuedOrder(std::list<Order>::iterator position)
{
    if (position == orders.end()) {
        return;
    }
    // A running timed order cannot be cancelled.
    if (position->id == currentOrder.id && isCurrentTimed()) {
        return;
    }
    if (!isWorldAuthoritative(getWorld())) {
        onOrderCanceled(*position);
        return;
    }
    action::Action& action = position->getAction();
    if (position == orders.begin() && position->id == currentOrder.id) {
        setOrderByActionName("Idle", nullptr);
        action.cancel();
    }
    action.refundCost();
    updated = true;
    orders.erase(position);
}

void Actor::cancelAllOrders()
{
    if (!isWorldAuthoritative(getWorld())) {
        for (const Order& order : orders) {
            onOrderCanceled(order);
        }
        return;
    }
    for (auto position = orders.begin(); position != orders.end();) {
        const auto next = std::next(position);
        cancelQueuedOrder(position);
        position = next;
    }
}

void Actor::cancelOrdersUsingItem(const Item& item)
{
    for (const action::Action* itemAction : item.getActions().getActions()) {
        if (orders.empty()) {
            return;
        }
        for (auto position = std::next(orders.begin()); position != orders.end();) {
            const auto next = std::next(position);
            if (position->action == itemAction) {
                cancelQueuedOrder(position);
            }
            position = next;
        }
    }
}

void Actor::setPlayer(Player* next)
{
    player = next;
    if (!isWorldAuthoritative(getWorld())) {
        for (const Order& order : orders) {
            onOrderCanceled(order);
        }
    } else {
        for (auto position = orders.begin(); position != orders.end();) {
            const auto following = std::next(position);
            cancelQueuedOrder(position);
            position = following;
        }
    }
    updated = true;
}

const Order* Actor::getNextOrder() const
{
    if (orders.empty()) {
        return nullptr;
    }
    for (const Order& order : orders) {
        if (order.action == nullptr || !order.action->isMovement()) {
            return &order;
        }
    }
    return &orders.front();
}

bool Actor::hasQueuedOrderFromEarlierTurn() const
{
    return !orders.empty() && orders.front().turn != currentTurn(getWorld());
}

void Actor::restampQueuedOrders()
{
    const std::int32_t turn = currentTurn(getWorld());
    for (Order& order : orders) {
        order.turn = turn;
    }
}

void Actor::finishOrderSoon() { orderElapsed = std::max(orderElapsed, orderDuration - 0.25); }

double Actor::getRemainingProductionCost() const
{
    const double cost = currentOrder.action != nullptr ? currentOrder.action->getProductionCost(currentOrder.action->getModifierParameters()) : 0.0;
    return cost - progress;
}

double Actor::getTurnsToComplete() const
{
    const double remaining = getRemainingProductionCost();
    if (remaining <= 0.0) {
        return 1.0;
    }
    const double perTurn = currentOrder.action != nullptr ? currentOrder.action->getProductionPerTurn() : 0.0;
    if (perTurn <= 0.0) {
        return 99.0;
    }
    return std::max(1.0, std::ceil(remaining / perTurn));
}

std::string Actor::getTurnsToCompleteText() const
{
    if (currentOrder.action == nullptr || !(currentOrder.action->getProductionCost(currentOrder.action->getModifierParameters()) > 0.0)) {
        return {};
    }
    return ferun::core::toString(getTurnsToComplete());
}

void Actor::updateOrder(double elapsedTime)
{
    World& world = getWorld();
    if (!isWorldAuthoritative(world)) {
        return;
    }
    // Orders that can no longer run leave the queue, with their costs refunded.
    while (!orders.empty() && orders.front().id != currentOrder.id) {
        const Order& front = orders.front();
        if (front.getAction().isExhausted() || !front.getAction().isValid(front.target)) {
            cancelQueuedOrder(orders.begin());
            continue;
        }
        break;
    }
    // The queue first: most actors have none, and their current action stays unread.
    if (!orders.empty() && currentOrder.action != nullptr && currentOrder.action->isIdle()) {
        const Order& front = orders.front();
        if ((beginsQueuedOrdersInAnyTurn() || front.turn == currentTurn(world)) &&
            front.turnGroup == currentTurnGroupOf(world) && front.getAction().canBegin(front.target)) {
            const Order next = front;
            next.getAction().keepCheckForBegin();
            setOrder(next);
            return;
        }
    }
    if (orderDuration > 0.0) {
        orderElapsed += elapsedTime;
        action::Action* action = currentOrder.action;
        if (action != nullptr && orderElapsed >= orderDuration && action->canEnd()) {
            action->processUse();
            onOrderEnded();
            action->end();
        }
    }
}

void Actor::update(double elapsedTime)
{
    updateOrder(elapsedTime);
    if (updated) {
        onUpdated();
    }
}

namespace {

using Stock = resource::PlayerResources;

// The six stock resources: whether the faction uses it, the payable's cost of it, the stock's
// getter and setter, and the cost line's key, in the order the cost lines are written.
struct StockResource {
    bool (Faction::*uses)() const;
    double (Payable::*cost)(const ModifierParameters&) const;
    double (Stock::*get)() const;
    void (Stock::*set)(double, bool);
    const char* key;
};

constexpr StockResource stockResources[] = {
    {&Faction::usesBiomass, &Payable::getBiomassCost, &Stock::getBiomass, &Stock::setBiomass, "BiomassCost"},
    {&Faction::usesFood, &Payable::getFoodCost, &Stock::getFood, &Stock::setFood, "FoodCost"},
    {&Faction::usesOre, &Payable::getOreCost, &Stock::getOre, &Stock::setOre, "OreCost"},
    {&Faction::usesRequisitions, &Payable::getRequisitionsCost, &Stock::getRequisitions, &Stock::setRequisitions,
     "RequisitionsCost"},
    {&Faction::usesEnergy, &Payable::getEnergyCost, &Stock::getEnergy, &Stock::setEnergy, "EnergyCost"},
    {&Faction::usesInfluence, &Payable::getInfluenceCost, &Stock::getInfluence, &Stock::setInfluence,
     "InfluenceCost"},
};

} // namespace

bool Actor::canAfford(const Payable& payable, const ModifierParameters& parameters) const
{
    const Player* owner = findPlayer();
    if (owner == nullptr) {
        return true;
    }
    const Faction& faction = factionOf(*owner);
    const Stock& stock = resourcesOf(*owner);
    // A stock run below zero by upkeep still affords what costs nothing of it: a free order (a
    // unit's move) is never refused for a shortage.
    return std::all_of(std::begin(stockResources), std::end(stockResources), [&](const StockResource& resource) {
        const double cost = (payable.*resource.cost)(parameters);
        return !(faction.*resource.uses)() || cost == 0.0 || cost <= (stock.*resource.get)();
    });
}

void Actor::pay(const Payable& payable, const ModifierParameters& parameters, double factor)
{
    Player& owner = getPlayer();
    Stock& stock = resourcesOf(owner);
    const bool notify = factor > 0.0;
    bool changed = false;
    for (const StockResource& resource : stockResources) {
        const double scaled = (payable.*resource.cost)(parameters) * factor;
        changed = changed || scaled != 0.0;
        (stock.*resource.set)((stock.*resource.get)() - scaled, notify);
    }
    // A stock that moved can change the shortage factors: the player's resources are recomputed
    // at its next update.
    if (changed) {
        markResourcesChanged(owner);
    }
}

void Actor::addCostHint(HintBuilder& builder, const Payable& payable, const ModifierParameters& parameters) const
{
    const Stock& stock = resourcesOf(getPlayer());
    for (const StockResource& resource : stockResources) {
        builder.addCost(resource.key, (payable.*resource.cost)(parameters), (stock.*resource.get)());
    }
}

bool Actor::canAct() const { return player != nullptr; }

bool Actor::needsOrders() const
{
    for (const Order& order : orders) {
        if (order.action == nullptr) {
            continue;
        }
        if (order.action->isHidden()) {
            return false;
        }
        if (order.id != currentOrder.id && !order.action->canBegin(order.target)) {
            return false;
        }
    }
    if (currentOrder.action != nullptr && currentOrder.action->isIdle()) {
        return true;
    }
    return isCurrentTimed();
}

bool Actor::isSelectable() const { return true; }

void Actor::onUpgradeAdded(const Upgrade& upgrade)
{
    std::vector<Trait*> unlocked;
    getTraits().forEach([&](Trait& trait) {
        const auto& required = trait.getRequiredUpgrades();
        if (std::find(required.begin(), required.end(), &upgrade) != required.end()) {
            unlocked.push_back(&trait);
        }
    });
    for (Trait* trait : unlocked) {
        onTraitAdded(*trait);
    }
}

void Actor::processTurn()
{
    World& world = getWorld();
    const std::int32_t turn = currentTurn(world);
    if (!orders.empty() && orders.front().action != nullptr && orders.front().action->isHidden()) {
        orders.front().turn = turn;
    }
    resetProgressOnNextOrder = true;
    if (action::Action* action = currentOrder.action) {
        const double cost = action->getRequiredProduction();
        if (cost > 0.0) {
            action->advanceProduction();
            if (cost <= progress && action->canEnd()) {
                // The surplus carries over to the next order set before the next turn.
                progress -= cost;
                resetProgressOnNextOrder = false;
                action->processUse();
                onOrderEnded();
                action->end();
            }
        }
    }
    actions->updateCooldowns();
    if (const action::Action* skip = actions->getSkip()) {
        orders.remove_if([skip, this](const Order& order) {
            return order.action == skip && order.id != currentOrder.id;
        });
    }
    // A skip lasts until the actor's next turn.
    if (actionName(currentOrder.action) == "Skip") {
        if (!orders.empty() && orders.front().id == currentOrder.id) {
            orders.pop_front();
        }
        setOrderByActionName("Idle", nullptr);
    }
    updated = true;
}

std::string Actor::getDescription() const { return type != nullptr ? type->getDescription() : std::string(); }

std::string Actor::getName() const
{
    return type != nullptr ? static_cast<const Hintable&>(*type).getName() : std::string();
}

std::string Actor::getFlavor() const { return type != nullptr ? type->getFlavor() : std::string(); }

std::string Actor::getProperties() const
{
    if (type == nullptr) {
        return {};
    }
    const ModifierParameters parameters(player);
    return type->getModifiers().getProperties(parameters, PropertiesFilter());
}

bool Actor::meetsTraitRequirements(const Trait& trait) const
{
    return player == nullptr || trait.requiredUpgradesMet(upgradesOf(*player));
}

bool Actor::isInnate(const Trait& trait) const { return getType().hasTrait(trait.getType().getName()); }

void Actor::onTraitAdded(Trait& trait)
{
    if (isWorldTemporary(getWorld())) {
        return;
    }
    updated = true;
    if (trait.findType() != nullptr && trait.getType().isAffectingResources() && player != nullptr) {
        markResourcesChanged(*player);
    }
}

// The actor's own step only: a kind's handling of an added trait is not that of a removed one.
void Actor::onTraitRemoved(Trait& trait) { Actor::onTraitAdded(trait); }

void Actor::serialize(ferun::core::Packet& packet) const
{
    const World& world = getWorld();
    const int pass = serializerPassOf(world);
    serializeActions(packet);
    getTraits().serialize(packet, pass);
    if (pass == 1) {
        packet.encode(orderDuration);
        packet.encode(progress);
        packet.encode(orderElapsed);
        packet.encode(resetProgressOnNextOrder);
    } else if (pass == 2) {
        encodePlayerID(packet, owner);
        encodePlayerID(packet, player);
    } else if (pass == 3) {
        serializeOrders(packet);
    }
}

void Actor::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    deserializeActions(packet);
    getTraits().deserialize(packet, pass);
    if (!packet.isValid()) {
        return;
    }
    if (pass == 1) {
        double nextDuration = 0.0;
        double nextProgress = 0.0;
        double nextElapsed = 0.0;
        bool nextReset = true;
        packet.decode(nextDuration);
        packet.decode(nextProgress);
        packet.decode(nextElapsed);
        packet.decode(nextReset);
        if (packet.isValid()) {
            orderDuration = nextDuration;
            progress = nextProgress;
            orderElapsed = nextElapsed;
            resetProgressOnNextOrder = nextReset;
        }
    } else if (pass == 2) {
        Player* nextOwner = nullptr;
        Player* nextPlayer = nullptr;
        decodePlayerID(packet, nextOwner, world);
        decodePlayerID(packet, nextPlayer, world);
        if (packet.isValid()) {
            owner = nextOwner;
            player = nextPlayer;
        }
    } else if (pass == 3) {
        deserializeOrders(packet);
    }
}

// The actions themselves travel as entities of the world's action manager (a save writes them
// before any actor, a host announces each before the actor that holds it); the actor's record
// only names them by id, in the second pass.
void Actor::serializeActions(ferun::core::Packet& packet) const { actions->serialize(packet); }

void Actor::deserializeActions(ferun::core::Packet& packet)
{
    actions->deserialize(packet);
    // An action's record carries no actor: the list that names it binds it, once the actor's
    // other records (a unit's weapons) are read.
    if (serializerPassOf(getWorld()) == 3 && packet.isValid()) {
        for (action::Action* action : actions->getActions()) {
            action->setActor(this);
        }
    }
}

void Actor::serializeOrders(ferun::core::Packet& packet) const
{
    static const ferun::core::Version turnGroupVersion("1.7.3");
    const bool withTurnGroup = serializerVersionOf(getWorld()) >= turnGroupVersion;
    const auto encodeOrder = [&](const Order& order) {
        packet.encodeEntityID(order.action);
        packet.encode(order.id);
        if (withTurnGroup) {
            packet.encode(order.turnGroup);
        }
        packet.encodeEntityID(order.target);
        packet.encode(order.turn);
    };
    encodeOrder(currentOrder);
    if (orders.size() > ferun::core::limits::maxContainerCount) {
        FERUN_THROW("Set contains too many elements.");
    }
    packet.encode(static_cast<std::uint32_t>(orders.size()));
    for (const Order& order : orders) {
        encodeOrder(order);
    }
}

void Actor::deserializeOrders(ferun::core::Packet& packet)
{
    World& world = getWorld();
    static const ferun::core::Version turnGroupVersion("1.7.3");
    const bool withTurnGroup = serializerVersionOf(world) >= turnGroupVersion;
    for (action::Action* action : actions->getActions()) {
        action->setActor(this);
    }
    const auto decodeOrder = [&](Order& order) {
        decodeActionID(packet, order.action, world);
        packet.decode(order.id);
        if (withTurnGroup) {
            packet.decode(order.turnGroup);
        }
        packet.decodeEntity(order.target, tileManagerOf(world));
        packet.decode(order.turn);
    };
    Order current = currentOrder;
    decodeOrder(current);
    const std::size_t orderSize = 4 * sizeof(std::uint32_t) + (withTurnGroup ? sizeof(std::int32_t) : 0);
    const std::uint32_t count = packet.readCount(orderSize);
    std::list<Order> read;
    const std::int32_t turnGroup = currentTurnGroupOf(world);
    for (std::uint32_t index = 0; index < count && packet.isValid(); ++index) {
        Order order;
        order.turnGroup = turnGroup;
        decodeOrder(order);
        if (packet.isValid() && order.action == nullptr) {
            packet.invalidate("Corrupt stream: queued order " + std::to_string(order.id) + " names no action.");
        }
        read.push_back(order);
    }
    if (!packet.isValid()) {
        return;
    }
    currentOrder = current;
    orders.swap(read);
    // An earlier version kept a tactic's order current untimed for good: timed as its action is
    // now, a save that holds one goes on, the order ending at the first update pass.
    if (orderDuration <= 0.0 && currentOrder.action != nullptr && currentOrder.action->getDurationInSeconds() > 0.0) {
        orderDuration = currentOrder.action->getDurationInSeconds();
    }
}

} // namespace brennix::world

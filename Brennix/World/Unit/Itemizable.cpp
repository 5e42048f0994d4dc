#include "Brennix/World/Unit/Itemizable.h"

#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Entity/WorldQueries.h"

namespace brennix::world {

Itemizable::Itemizable(World& world) : items(std::make_unique<Items>(world, *this)) {}

Itemizable::~Itemizable() = default;

void Itemizable::releaseItems() { items.reset(); }

namespace {

// The six stocks an item is paid from, each with the item type's cost under the parameters.
template <typename Function>
void forEachCost(const ItemType& type, const ModifierParameters& parameters, Function function)
{
    using Stock = resource::PlayerResources;
    function(&Stock::getBiomass, &Stock::setBiomass, type.getBiomassCost(parameters));
    function(&Stock::getEnergy, &Stock::setEnergy, type.getEnergyCost(parameters));
    function(&Stock::getFood, &Stock::setFood, type.getFoodCost(parameters));
    function(&Stock::getInfluence, &Stock::setInfluence, type.getInfluenceCost(parameters));
    function(&Stock::getOre, &Stock::setOre, type.getOreCost(parameters));
    function(&Stock::getRequisitions, &Stock::setRequisitions, type.getRequisitionsCost(parameters));
}

bool canAfford(Player& player, const ItemType& type)
{
    const ModifierParameters parameters(player);
    const resource::PlayerResources& stock = resourcesOf(player);
    bool affordable = true;
    forEachCost(type, parameters, [&](auto get, auto, double cost) {
        affordable = affordable && (cost == 0.0 || cost <= (stock.*get)());
    });
    return affordable;
}

// A payment (factor above 0) is announced as spending; a refund raises the stock quietly.
void pay(Player& player, const ItemType& type, double factor)
{
    const ModifierParameters parameters(player);
    resource::PlayerResources& stock = resourcesOf(player);
    forEachCost(type, parameters,
                [&](auto get, auto set, double cost) { (stock.*set)((stock.*get)() - cost * factor, factor > 0.0); });
}

} // namespace

Item* Itemizable::buyItem(const ItemType& type)
{
    Actor& actor = getHoldingActor();
    Player& player = actor.getPlayer();
    if (!items->hasFreeSlot() || !canAfford(player, type)) {
        return nullptr;
    }
    pay(player, type, 1.0);
    World& world = worldOf(player);
    ItemManager& manager = itemManagerOf(world);
    Item& item = *manager.add(std::make_unique<Item>(type));
    items->add(item);
    manager.getListeners().send(ItemAddedMessage(item, world));
    announcePlayerItemAdded(world, player, item);
    return &item;
}

bool Itemizable::sellItem(Item& item)
{
    if (!items->contains(item)) {
        return false;
    }
    Actor& actor = getHoldingActor();
    Player& player = actor.getPlayer();
    World& world = worldOf(player);
    announcePlayerItemRemoved(world, player, item);
    pay(player, item.getType(), -0.5);
    item.destroy();
    actor.setUpdated();
    return true;
}

} // namespace brennix::world

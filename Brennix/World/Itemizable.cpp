#include "Brennix/World/Itemizable.h"

#include "Brennix/World/Actor.h"
#include "Brennix/World/Item.h"
#include "Brennix/World/ItemType.h"
#include "Brennix/World/Items.h"
#include "Brennix/World/ModifierParameters.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/PlayerResources.h"
#include "Brennix/World/World.h"

namespace brennix::world {

Itemizable::Itemizable(World& world) : items(std::make_unique<Items>(world, *this)) {}

Itemizable::~Itemizable() = default;

void Itemizable::releaseItems() { items.reset(); }

bool Itemizable::sellItem(Item& item)
{
    if (!items->contains(item)) {
        return false;
    }
    Actor& actor = getHoldingActor();
    Player& player = actor.getPlayer();
    World& world = player.getWorld();
    world.getPlayerManager().getListeners().send(PlayerItemRemovedMessage(player, world, item));
    // A refund: the stock rises without the spending notices a payment gives.
    const ItemType& type = item.getType();
    const ModifierParameters parameters(player);
    constexpr double refund = 0.5;
    resource::PlayerResources& stock = player.getResources();
    stock.setBiomass(stock.getBiomass() + type.getBiomassCost(parameters) * refund, false);
    stock.setEnergy(stock.getEnergy() + type.getEnergyCost(parameters) * refund, false);
    stock.setFood(stock.getFood() + type.getFoodCost(parameters) * refund, false);
    stock.setInfluence(stock.getInfluence() + type.getInfluenceCost(parameters) * refund, false);
    stock.setOre(stock.getOre() + type.getOreCost(parameters) * refund, false);
    stock.setRequisitions(stock.getRequisitions() + type.getRequisitionsCost(parameters) * refund, false);
    item.destroy();
    actor.setUpdated();
    return true;
}

} // namespace brennix::world

#include "Brennix/World/Unit/Item.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Unit/Itemizable.h"
#include "Brennix/World/Unit/Items.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"

// The overloads read from XML take part in overload resolution with the packet form.
#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Item::Item(World& world) : Entity(world), actions(std::make_unique<action::Actions>(world)) {}

Item::Item(const ItemType& type) : Item(type.getWorld())
{
    this->type = &type;
    for (const action::Action* prototype : type.getActions().getActions()) {
        std::unique_ptr<action::Action> clone = prototype->clone();
        clone->setItem(this);
        clone->setActor(nullptr);
        actions->add(std::move(clone));
    }
}

Item::~Item()
{
    World& world = getWorld();
    if (isWorldLive(world) && !isWorldTemporary(world) && holder != nullptr) {
        holder->getItems().remove(*this);
    }
    actions->clear();
}

const ItemType& Item::getType() const
{
    FERUN_ASSERT(type);
    return *type;
}

bool Item::canBeTransferredTo(const Unit& target) const
{
    if (holder == nullptr) {
        return false;
    }
    const Unit* holding = dynamic_cast<const Unit*>(&holder->getHoldingActor());
    if (holding == nullptr || holding->findTile() == nullptr || target.findTile() == nullptr) {
        return false;
    }
    return holding->getTile().getDistance(target.getTile()) <= 1 &&
           areAllies(holding->getPlayer(), target.getPlayer()) && target.getItems().hasFreeSlot();
}

void Item::setActionsEnabled(bool enabled) const
{
    for (action::Action* action : actions->getActions()) {
        action->setEnabled(enabled);
    }
}

void Item::processTurn() { actions->updateCooldowns(); }

void Item::destroy()
{
    if (holder != nullptr) {
        holder->getItems().remove(*this);
    }
    itemManagerOf(getWorld()).remove(*this);
}

void Item::returnToPlayer(Player& player)
{
    if (holder != nullptr && &holder->getHoldingActor() != &actorOf(player)) {
        holder->getItems().remove(*this);
        holder = nullptr;
        updated = true;
    }
    giveUnclaimedItem(player, *this);
    markPlayerUpdated(player);
}

void Item::serialize(ferun::core::Packet& packet) const
{
    const int pass = serializerPassOf(getWorld());
    if (pass == 1) {
        packet.encode(type != nullptr ? type->getName() : std::string());
    } else if (pass == 2) {
        actions->serialize(packet);
    }
}

void Item::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    if (pass == 1) {
        std::string name;
        packet.decode(name);
        if (packet.isValid()) {
            type = name.empty() ? nullptr : &itemTypeManagerOf(world).get(name, true);
        }
    } else if (pass == 2) {
        actions->deserialize(packet);
        if (packet.isValid()) {
            for (action::Action* action : actions->getActions()) {
                action->setItem(this);
            }
        }
    }
}

} // namespace brennix::world

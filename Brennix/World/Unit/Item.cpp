#include "Brennix/World/Unit/Item.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Type/Attribute/ValueFormat.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Unit/Actor.h"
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
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/StringManager.h"

// The overloads read from XML take part in overload resolution with the packet form.
#include <boost/property_tree/ptree.hpp>

namespace brennix::world {

Item::Item(World& world) : Entity(world), Hintable(world), actions(std::make_unique<action::Actions>(world)) {}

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

std::string Item::getRequirements() const
{
    std::string text;
    for (const action::Action* action : actions->getActions()) {
        const std::string requirements = action->getRequirements();
        if (!requirements.empty()) {
            text += (text.empty() ? "" : "<br/>") + requirements;
        }
    }
    return text;
}

std::string Item::getCost() const
{
    if (holder == nullptr) {
        return {};
    }
    Actor& actor = holder->getHoldingActor();
    const ModifierParameters parameters(actor.findPlayer());
    HintBuilder builder(languageOf(getWorld()), ValueFormat(true, true, false, true, true), false);
    actor.addCostHint(builder, getType(), parameters);
    return builder.getText();
}

std::string Item::getDescription() const { return getType().getDescription(); }

std::string Item::getName() const { return static_cast<const Hintable&>(getType()).getName(); }

std::string Item::getFlavor() const { return getType().getFlavor(); }

std::string Item::getProperties() const
{
    const ferun::core::StringManager& strings = languageOf(getWorld());
    HintBuilder builder(strings, ValueFormat(), true);
    builder.addLine(actions->getProperties());
    HintBuilder traits(strings, ValueFormat(), true);
    for (const std::unique_ptr<Resource::TraitEntry>& entry : getType().getTraitEntries()) {
        if (entry->type == nullptr) {
            continue;
        }
        const TraitType& trait = *entry->type;
        std::string line = "<hint>" + trait.getHint(HintParameters("GUI/Hint")) + "</hint>" + trait.getIconText("") +
                           " " + trait.getLocalizedName();
        const std::string description = trait.getDescription();
        if (!description.empty()) {
            line += ": <style color='GUI/Gray'/>" + description + "<hint/><style color='Default'/>";
        }
        traits.addLine(line);
    }
    if (!traits.getText().empty()) {
        builder.addLine("<br/><style name='Heading'/>" + strings.get("GUI/Traits") + "<style name='Default'/><br/>");
        return builder.getText() + traits.getText();
    }
    return builder.getText();
}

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

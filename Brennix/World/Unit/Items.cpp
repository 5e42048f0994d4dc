#include "Brennix/World/Unit/Items.h"

#include "Brennix/World/Type/Action.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/Unit/Actor.h"
#include "Brennix/World/Entity/EntityPointers.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Itemizable.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Logger.h"

#include <algorithm>

namespace brennix::world {

Items::~Items()
{
    if (!isWorldLive(*world) || isWorldTemporary(*world)) {
        return;
    }
    for (Item*& item : slots) {
        if (item == nullptr) {
            continue;
        }
        Item& held = *item;
        item = nullptr;
        held.setHolder(nullptr);
        held.setActionsEnabled(false);
        held.destroy();
    }
}

void Items::setSlotCount(unsigned count) { slots.resize(count, nullptr); }

void Items::add(Item& item)
{
    if (contains(item)) {
        return;
    }
    const auto free = std::find(slots.begin(), slots.end(), nullptr);
    if (free == slots.end()) {
        FERUN_LOG_WARNING("No free item slot to add item \"" + item.getType().getName() + "\".");
        return;
    }
    // An item is in one container only: it leaves the old one before it enters this one.
    Itemizable* previous = item.getHolder();
    if (previous != nullptr && previous != holder) {
        previous->getItems().remove(item);
    }
    *free = &item;
    Actor& actor = holder->getHoldingActor();
    if (previous != holder) {
        // Changing hands costs the item its charge of this turn.
        for (action::Action* action : item.getActions().getActions()) {
            if (action->getCooldownRemaining() == 0.0) {
                action->setCooldownRemaining(1.0);
            }
            action->setUpdated();
        }
    }
    item.setHolder(holder);
    for (action::Action* action : item.getActions().getActions()) {
        action->setActor(&actor);
        action->setUpdated();
    }
    item.setActionsEnabled(true);
    item.setUpdated();
    actor.setUpdated();
}

void Items::remove(Item& item)
{
    const auto found = std::find(slots.begin(), slots.end(), &item);
    if (found == slots.end()) {
        return;
    }
    *found = nullptr;
    item.setActionsEnabled(false);
    Actor& actor = holder->getHoldingActor();
    actor.cancelOrdersUsingItem(item);
    actor.setUpdated();
}

void Items::transfer(Item& item, Itemizable& target)
{
    // The target is checked before the item leaves: a full target keeps it here.
    if (!target.getItems().hasFreeSlot()) {
        FERUN_LOG_WARNING("No free item slot to add item \"" + item.getType().getName() + "\".");
        return;
    }
    remove(item);
    target.getItems().add(item);
}

void Items::move(Item& item, unsigned fromSlot, unsigned toSlot)
{
    if (fromSlot >= slots.size()) {
        FERUN_LOG_WARNING("Invalid fromSlot \"" + std::to_string(fromSlot) + "\".");
        return;
    }
    if (slots[fromSlot] != &item) {
        return;
    }
    if (toSlot >= slots.size()) {
        FERUN_LOG_WARNING("Invalid toSlot \"" + std::to_string(toSlot) + "\".");
        return;
    }
    slots[fromSlot] = slots[toSlot];
    slots[toSlot] = &item;
    holder->getHoldingActor().setUpdated();
}

void Items::onCombatEnded(const ConditionParameters& parameters) const
{
    // A copy: an item whose last use goes leaves its slot.
    const std::vector<Item*> held = slots;
    for (Item* item : held) {
        if (item != nullptr) {
            item->getActions().processCombatEndedUse(parameters);
        }
    }
}

void Items::onWeaponsUsed(const std::vector<Weapon*>& weapons) const
{
    const std::vector<Item*> held = slots;
    for (Item* item : held) {
        if (item != nullptr) {
            item->getActions().onWeaponsUsed(weapons);
        }
    }
}

bool Items::contains(const Item& item) const { return std::find(slots.begin(), slots.end(), &item) != slots.end(); }

bool Items::hasFreeSlot() const { return std::find(slots.begin(), slots.end(), nullptr) != slots.end(); }

unsigned Items::getItemCount() const
{
    return static_cast<unsigned>(std::count_if(slots.begin(), slots.end(), [](const Item* item) { return item != nullptr; }));
}

void Items::serialize(ferun::core::Packet& packet) const { serializeEntityPointers(packet, slots); }

void Items::deserialize(ferun::core::Packet& packet)
{
    std::vector<Item*> read = deserializeEntityPointers<Item>(packet, itemManagerOf(*world));
    if (!packet.isValid()) {
        return;
    }
    // One item named twice keeps its first slot only.
    for (std::size_t index = 0; index < read.size(); ++index) {
        if (read[index] != nullptr && std::find(read.begin(), read.begin() + index, read[index]) != read.begin() + index) {
            read[index] = nullptr;
        }
    }
    slots = std::move(read);
    for (Item* item : slots) {
        if (item != nullptr) {
            item->setHolder(holder);
        }
    }
}

} // namespace brennix::world

#include "Brennix/World/Quest/Objective/Story/RecoverVantecrine.h"

#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Unit/Itemizable.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world::quest::objective {

namespace {

const char* const artefactTrait = "Artefact";

} // namespace

RecoverVantecrine::RecoverVantecrine(Stage& stage) : Objective(stage), data(std::make_shared<Data>()) {}

void RecoverVantecrine::deserializeNode(const Node& node)
{
    // The objective is always required and visible: the common keys are not read.
    if (node.first == "count") {
        data->count = readValue<std::uint32_t>(node.second);
        FERUN_ASSERT(data->count > 0);
    }
}

void RecoverVantecrine::deserialize(ferun::core::Packet& packet)
{
    Objective::deserialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.decode(progress);
    }
}

void RecoverVantecrine::serialize(ferun::core::Packet& packet) const
{
    Objective::serialize(packet);
    if (getWorld().getSerializerPass() == 1) {
        packet.encode(progress);
    }
}

void RecoverVantecrine::addToListeners()
{
    getWorld().getPlayerManager().getListeners().add(static_cast<PlayerListener&>(*this));
    getWorld().getUnitManager().getListeners().add(static_cast<UnitListener&>(*this));
}

void RecoverVantecrine::removeFromListeners()
{
    getWorld().getPlayerManager().getListeners().remove(static_cast<PlayerListener&>(*this));
    getWorld().getUnitManager().getListeners().remove(static_cast<UnitListener&>(*this));
}

std::string RecoverVantecrine::getDescription() const
{
    return formatDescription(getOwnDescriptionKey(), {ferun::core::toString(progress), ferun::core::toString(data->count)});
}

void RecoverVantecrine::start()
{
    Objective::start();
    const Player& player = getPlayer();
    for (const Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (unit != nullptr && unit->findPlayer() == &player && isArtefact(*unit)) {
            ++progress;
        }
    }
    for (Item* item : getWorld().getItemManager().getEntities()) {
        if (item != nullptr && item->getHolder() != nullptr &&
            item->getHolder()->getHoldingActor().findPlayer() == &player && isArtefact(*item)) {
            ++progress;
        }
    }
    for (const Item* item : player.getUnclaimedItems()) {
        if (item != nullptr && isArtefact(*item)) {
            ++progress;
        }
    }
    progress = std::min(progress, data->count);
    if (progress == data->count) {
        complete();
    }
}

void RecoverVantecrine::onMessage(const PlayerItemAddedMessage& message)
{
    if (message.findEntity() == &getPlayer() && isArtefact(message.getItem())) {
        ++progress;
        onProgress();
    }
}

void RecoverVantecrine::onMessage(const PlayerItemRemovedMessage& message)
{
    // An item sold that was never counted (gained while nothing listened) stops the count at 0.
    if (message.findEntity() == &getPlayer() && isArtefact(message.getItem()) && progress > 0) {
        --progress;
        setUpdated();
    }
}

void RecoverVantecrine::onMessage(const UnitPlayerUpdatedMessage& message)
{
    const Unit& unit = message.getEntity();
    if (!isArtefact(unit)) {
        return;
    }
    const Player& player = getPlayer();
    if (unit.findPlayer() == &player) {
        ++progress;
        onProgress();
    } else if (message.getPreviousPlayer() == &player && progress > 0) {
        --progress;
        setUpdated();
    }
}

bool RecoverVantecrine::isArtefact(const Item& item)
{
    return item.findType() != nullptr && item.findType()->hasTrait(artefactTrait);
}

bool RecoverVantecrine::isArtefact(const Unit& unit) { return unit.getTraits().get(artefactTrait) != nullptr; }

void RecoverVantecrine::onProgress()
{
    if (progress >= data->count) {
        complete();
    } else {
        setUpdated();
    }
}

} // namespace brennix::world::quest::objective

#include "Brennix/World/Quest/Objective/Unit/ProduceUnit.h"

#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

namespace brennix::world::quest::objective {

ProduceUnit::ProduceUnit(Stage& stage) : CountingObjective(stage), data(std::make_shared<Data>()) {}

void ProduceUnit::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    if (key == "count") {
        data->count = readValue<std::uint32_t>(node.second);
    } else if (key == "ignoreExisting") {
        data->ignoreExisting = readValue<bool>(node.second);
    } else if (key == "traitType") {
        data->traitType = &getWorld().getTraitTypeManager().get(node.second.data(), true);
    } else if (key == "unitType") {
        data->unitType = &getWorld().getUnitTypeManager().get(node.second.data(), true);
    } else {
        Objective::deserializeNode(node);
    }
}

void ProduceUnit::addToListeners() { getWorld().getUnitManager().getListeners().add(*this); }

void ProduceUnit::removeFromListeners() { getWorld().getUnitManager().getListeners().remove(*this); }

std::string ProduceUnit::getDescription() const
{
    const std::string& name = getData().name;
    if (data->unitType != nullptr) {
        return describeProgress(name + "OfTypeDescription", {data->unitType->getLocalizedName()});
    }
    if (data->traitType != nullptr) {
        return describeProgress(name + "WithTraitDescription", {data->traitType->getLocalizedName()});
    }
    return describeProgress(name + "Description", {std::string()});
}

void ProduceUnit::start()
{
    Objective::start();
    if (data->ignoreExisting) {
        return;
    }
    const Player& player = getPlayer();
    for (const Unit* unit : getWorld().getUnitManager().getEntities()) {
        if (isCompleted()) {
            return;
        }
        if (unit != nullptr && unit->findPlayer() == &player && matches(*unit)) {
            countOne();
        }
    }
}

void ProduceUnit::onMessage(const UnitProducedMessage& message)
{
    if (const Unit* unit = message.findEntity(); unit != nullptr && unit->findPlayer() == &getPlayer() && matches(*unit)) {
        countOne();
    }
}

bool ProduceUnit::matches(const Unit& unit) const
{
    if (data->unitType != nullptr && unit.findType() != data->unitType) {
        return false;
    }
    return data->traitType == nullptr || unit.getTraits().find(data->traitType->getName()) != nullptr;
}

} // namespace brennix::world::quest::objective

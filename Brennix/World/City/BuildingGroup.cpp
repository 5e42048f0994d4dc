#include "Brennix/World/City/BuildingGroup.h"

#include "Brennix/World/Type/ActionReadings.h"
#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/Building.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingGroupResources.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Entity/EntityReferences.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Hint/HintParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>

namespace brennix::world {

namespace {

Player& playerOf(Building& building)
{
    return building.getPlayer();
}

} // namespace

BuildingGroup::BuildingGroup(Building& building)
    : Actor(building.getWorld(), &playerOf(building)), city(&building.getCity()),
      resources(std::make_unique<resource::BuildingGroupResources>(*this))
{
    setType(&building.getType());
    initializeActions();
    addBuilding(building);
}

BuildingGroup::BuildingGroup(World& world, Player* player)
    : Actor(world, player), resources(std::make_unique<resource::BuildingGroupResources>(*this))
{
}

BuildingGroup::~BuildingGroup()
{
    World& world = getWorld();
    if (!isWorldLive(world)) {
        return;
    }
    if (buildingUnderConstruction != nullptr) {
        Building* building = buildingUnderConstruction;
        buildingUnderConstruction = nullptr;
        if (isWorldAuthoritative(world) && !getOrders().empty()) {
            cancelFirstQueuedOrder();
        } else {
            // A replica lets go; the building no longer follows the link.
            building->setConstructingGroup(nullptr);
        }
    }
    for (Building* building : buildings) {
        building->setGroup(nullptr);
    }
    buildings.clear();
    if (city != nullptr) {
        city->removeBuildingGroup(*this);
        city = nullptr;
    }
}

void BuildingGroup::setPreview(Building& building)
{
    city = &building.getCity();
    setTypeAndPlayer(building.getType(), city->getPlayer());
    addBuilding(building);
}

void BuildingGroup::addBuilding(Building& building)
{
    if (std::find(buildings.begin(), buildings.end(), &building) != buildings.end()) {
        return;
    }
    buildings.push_back(&building);
    building.setGroup(this);
}

bool BuildingGroup::removeBuilding(Building& building)
{
    const auto found = std::find(buildings.begin(), buildings.end(), &building);
    if (found == buildings.end()) {
        return false;
    }
    building.setGroup(nullptr);
    buildings.erase(found);
    setUpdated();
    return true;
}

std::vector<Building*> BuildingGroup::getEnabledBuildings() const
{
    std::vector<Building*> enabled;
    for (Building* building : buildings) {
        if (building->isEnabled()) {
            enabled.push_back(building);
        }
    }
    return enabled;
}

City& BuildingGroup::getCity() const
{
    FERUN_ASSERT(city);
    return *city;
}

std::uint32_t BuildingGroup::getPopulationRequired() const
{
    std::int64_t sum = 0;
    for (const Building* building : buildings) {
        sum += std::max<std::int32_t>(building->getPopulationRequired(), 0);
    }
    return static_cast<std::uint32_t>(std::min<std::int64_t>(sum, UINT32_MAX));
}

void BuildingGroup::setBuildingEnabled(bool enabled)
{
    for (Building* building : buildings) {
        if (building->isEnabled() != enabled) {
            building->setEnabled(enabled);
            building->setUpdated();
            markResourcesChanged(getPlayer());
            return;
        }
    }
}

bool BuildingGroup::isListedBefore(const BuildingGroup& a, const BuildingGroup& b)
{
    const bool aMany = a.getActions().getActions().size() > 1;
    const bool bMany = b.getActions().getActions().size() > 1;
    if (aMany != bMany) {
        return aMany;
    }
    return a.getName() < b.getName();
}

bool BuildingGroup::isRegistered() const { return buildingGroupManagerOf(getWorld()).find(getID()) == this; }

void BuildingGroup::onUpdated()
{
    if (isRegistered()) {
        buildingGroupManagerOf(getWorld()).getListeners().send(BuildingGroupUpdatedMessage(*this, getWorld()));
    }
    updated = false;
}

bool BuildingGroup::needsOrders() const
{
    if (getEnabledBuildings().empty()) {
        return false;
    }
    if (!Actor::needsOrders()) {
        return false;
    }
    for (const action::Action* action : getActions().getActions()) {
        if (action != nullptr && isActionVisible(*action) && isActionEnabled(*action) && !isActionPassive(*action) &&
            actionCooldownRemainingOf(*action) <= 0.0) {
            return true;
        }
    }
    return false;
}

void BuildingGroup::onExecuteOrder(const Order& order)
{
    if (isRegistered()) {
        buildingGroupManagerOf(getWorld()).getListeners().send(
            BuildingGroupExecuteOrderMessage(*this, order, getWorld()));
    }
}

void BuildingGroup::onOrderBegun()
{
    if (isRegistered()) {
        buildingGroupManagerOf(getWorld()).getListeners().send(BuildingGroupOrderBegunMessage(*this, getWorld()));
    }
}

void BuildingGroup::onOrderEnded()
{
    if (isRegistered()) {
        buildingGroupManagerOf(getWorld()).getListeners().send(BuildingGroupOrderEndedMessage(*this, getWorld()));
    }
}

void BuildingGroup::onOrderCanceled(const Order& order)
{
    if (isRegistered()) {
        buildingGroupManagerOf(getWorld()).getListeners().send(
            BuildingGroupOrderCanceledMessage(*this, order.id, getWorld()));
    }
}

void BuildingGroup::onOrderEnqueued(const Order& order)
{
    if (isRegistered()) {
        buildingGroupManagerOf(getWorld()).getListeners().send(
            BuildingGroupOrderEnqueuedMessage(*this, order, getWorld()));
    }
}

void BuildingGroup::onOrderExecuted(const Order& order)
{
    if (isRegistered()) {
        buildingGroupManagerOf(getWorld()).getListeners().send(
            BuildingGroupOrderExecutedMessage(*this, order, getWorld()));
    }
}

std::string BuildingGroup::getCost() const
{
    FERUN_ASSERT(!buildings.empty());
    return buildings.front()->getCost();
}

std::string BuildingGroup::getUpkeep() const
{
    FERUN_ASSERT(!buildings.empty());
    return buildings.front()->getUpkeep();
}

std::string BuildingGroup::getDetailedProperties() const
{
    FERUN_ASSERT(!buildings.empty());
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), false);
    builder.addLine(buildings.front()->getAttributesHint());
    // The traits as a row of icons, each with its own hint.
    std::string row;
    getTraits().forEach([this, &row](const Trait& trait) {
        row += "<hint>" + trait.getHint(HintParameters("GUI/Hint")) + "</hint>" + trait.getIconMarkup(*this) + "<hint/>  ";
    });
    if (!row.empty()) {
        row.resize(row.size() - 2);
        builder.addLine("<br/><br/><style name='Heading'/>" + languageOf(getWorld()).get("GUI/Traits", true) +
                        "<style name='Default'/><br/>");
        builder.addLine(row);
    }
    // The orders the group offers, as a row of icons with their hints.
    const std::string actions = getActions().getIconsHint();
    if (!actions.empty()) {
        builder.addLine("<br/><br/><style name='Heading'/>" + languageOf(getWorld()).get("GUI/Actions", true) +
                        "<style name='Default'/><br/>");
        builder.addLine(actions);
    }
    return builder.getText();
}

std::string BuildingGroup::getResourcesHint() const { return resources->getSummary(); }

void BuildingGroup::serialize(ferun::core::Packet& packet) const
{
    Actor::serialize(packet);
    switch (serializerPassOf(getWorld())) {
    case 1:
        packet.encode(findActorType() != nullptr ? findActorType()->getName() : std::string());
        break;
    case 2:
        encodeReferences(packet, buildings);
        packet.encodeEntityID(buildingUnderConstruction);
        packet.encodeEntityID(city);
        break;
    default:
        break;
    }
}

void BuildingGroup::deserialize(ferun::core::Packet& packet)
{
    Actor::deserialize(packet);
    if (!packet.isValid()) {
        return;
    }
    World& world = getWorld();
    switch (serializerPassOf(world)) {
    case 1: {
        std::string name;
        packet.decode(name);
        if (packet.isValid()) {
            setType(name.empty() ? nullptr : buildingTypeManagerOf(world).find(name));
        }
        break;
    }
    case 2: {
        std::vector<Building*> readBuildings;
        Building* readUnderConstruction = nullptr;
        City* readCity = nullptr;
        if (!decodeReferences(packet, readBuildings, buildingManagerOf(world), "building") ||
            !decodeReference(packet, readUnderConstruction, buildingManagerOf(world), "building") ||
            !decodeReference(packet, readCity, cityManagerOf(world), "city")) {
            return;
        }
        buildings.clear();
        for (Building* building : readBuildings) {
            addBuilding(*building);
        }
        buildingUnderConstruction = readUnderConstruction;
        if (readCity != nullptr) {
            readCity->addBuildingGroup(*this);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace brennix::world

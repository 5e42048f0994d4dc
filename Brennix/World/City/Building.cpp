#include "Brennix/World/City/Building.h"

#include "Brennix/World/City/BuildingGroup.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/BuildingResources.h"
#include "Brennix/World/Type/City/BuildingType.h"
#include "Brennix/World/Type/City/BuildingTypeManager.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/City/CityResources.h"
#include "Brennix/World/Entity/EntityReferences.h"
#include "Brennix/World/Type/Attribute/GenericAttribute.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traitable.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/Packet.h"
#include "Brennix/World/Type/Attribute/BoundedCount.h"
#include "Ferun/Core/Limits.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace brennix::world {

Building::Building(const BuildingType& type, Tile& tile, City& city, bool constructed)
    : Entity(tile.getWorld()), Payable(tile.getWorld()), Hintable(tile.getWorld()), city(&city), constructed(constructed),
      player(&city.getPlayer()), resources(std::make_unique<resource::BuildingResources>(*this)), type(&type)
{
    tile.addBuilding(*this);
}

Building::Building(World& world, Player* player)
    : Entity(world), Payable(world), Hintable(world), player(player), resources(std::make_unique<resource::BuildingResources>(*this))
{
}

Building::~Building()
{
    World& world = getWorld();
    if (!isWorldLive(world) || isWorldTemporary(world)) {
        return;
    }
    if (constructingGroup != nullptr) {
        if (isWorldAuthoritative(world) && constructingGroup->getBuildingUnderConstruction() == this) {
            constructingGroup->setBuildingUnderConstruction(nullptr);
            if (!constructingGroup->getOrders().empty()) {
                constructingGroup->cancelFirstQueuedOrder();
            }
        }
        constructingGroup = nullptr;
    }
    if (city != nullptr) {
        City* leaving = city;
        city = nullptr;
        leaving->removeBuilding(*this);
    }
    if (group != nullptr) {
        BuildingGroup* leaving = group;
        group = nullptr;
        leaving->removeBuilding(*this);
    }
    if (tile != nullptr) {
        Tile* leaving = tile;
        leaving->removeBuilding(*this);
        tile = nullptr;
    }
}

void Building::setPreview(const BuildingType& nextType, Tile& nextTile, City& nextCity)
{
    player = &nextCity.getPlayer();
    tile = &nextTile;
    type = &nextType;
    city = &nextCity;
}

City& Building::getCity() const
{
    FERUN_ASSERT(city);
    return *city;
}

Player& Building::getPlayer() const
{
    FERUN_ASSERT(player);
    return *player;
}

const BuildingType& Building::getType() const
{
    FERUN_ASSERT(type);
    return *type;
}

std::int32_t Building::getPopulationRequired() const
{
    if (!isActive()) {
        return 0;
    }
    const double required = getAttributeValue<attribute::PopulationRequired>();
    return std::isfinite(required) ? static_cast<std::int32_t>(required) : 0;
}

std::uint32_t Building::getSlotsRequired() const
{
    if (type == nullptr) {
        return slotsRequired;
    }
    return toBoundedCount(getAttributeValue<attribute::SlotsRequired>(), ferun::core::limits::maxDefinitionCount);
}

void Building::onUpdated()
{
    World& world = getWorld();
    if (isWorldLive(world) && buildingManagerOf(world).find(getID()) == this) {
        buildingManagerOf(world).getListeners().send(BuildingUpdatedMessage(*this, world));
    }
    updated = false;
}

namespace {

bool isScaledBySupply(AttributeKind kind)
{
    switch (kind) {
    case AttributeKind::Biomass:
    case AttributeKind::Energy:
    case AttributeKind::Food:
    case AttributeKind::Influence:
    case AttributeKind::Ore:
    case AttributeKind::Production:
    case AttributeKind::Requisitions:
    case AttributeKind::Research:
        return true;
    default:
        return false;
    }
}

} // namespace

void Building::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    FERUN_ASSERT(type);
    type->modify(attribute, parameters);
    if (group != nullptr) {
        group->getTraits().modify(attribute, parameters);
    }
    if (city != nullptr) {
        city->modify(attribute, parameters);
    }
    if (!isScaledBySupply(attribute.getKind())) {
        return;
    }
    attribute.mult2 = 1.0;
    if (!isActive() || city == nullptr) {
        return;
    }
    const double ownRequired = getAttributeValue<attribute::PopulationRequired>(0.0, parameters);
    if (!std::isfinite(ownRequired) || static_cast<std::int32_t>(ownRequired) == 0) {
        return;
    }
    const std::uint32_t required = city->getPopulationRequired();
    const std::uint32_t population = city->getResources().getPopulation();
    if (population < required) {
        attribute.mult2 = static_cast<double>(population) / static_cast<double>(required);
    }
}

void Building::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(player);
    modify(attribute, parameters);
}

// The shown name: the type's getName is its registry key.
std::string Building::getName() const { return type != nullptr ? type->getLocalizedName() : std::string(); }

std::string Building::getDescription() const { return type != nullptr ? type->getDescription() : std::string(); }

std::string Building::getFlavor() const { return type != nullptr ? type->getFlavor() : std::string(); }

std::string Building::getCost() const
{
    ValueFormat format;
    format.hideZero = true;
    HintBuilder builder(languageOf(getWorld()), format, false);
    const ModifierParameters parameters(*this);
    const double production = getProductionCost(parameters);
    const double perTurn = getAttributeValue<attribute::Production>();
    if (!(production > 0.0)) {
        return {};
    }
    // A type without production of its own is built by its city's construction group at the
    // rate the group reaches; without one, one point a turn.
    const double rate = perTurn > 0.0 ? perTurn : 1.0;
    builder.addValue("Turns", std::ceil(production / rate));
    builder.addValue("ProductionCost", production);
    actorOf(getPlayer()).addCostHint(builder, *this, parameters);
    return builder.getText();
}

const Attributable& Building::getAttributable(const ModifierParameters&) const { return *this; }

std::string Building::getUpkeep() const
{
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), false);
    const ModifierParameters parameters(*this);
    builder.addUpkeep("Biomass", -getBiomassUpkeep(parameters));
    builder.addUpkeep("Food", -getFoodUpkeep(parameters));
    builder.addUpkeep("Ore", -getOreUpkeep(parameters));
    builder.addUpkeep("Requisitions", -getRequisitionsUpkeep(parameters));
    builder.addUpkeep("Energy", -getEnergyUpkeep(parameters));
    builder.addUpkeep("Influence", -getInfluenceUpkeep(parameters));
    builder.addUpkeep("Loyalty", -getLoyaltyUpkeep(parameters));
    return builder.getText();
}

std::string Building::getAttributesHint() const
{
    ValueFormat format(true, false, false, false, false);
    HintBuilder builder(languageOf(getWorld()), format, true);
    builder.addLine("<style name='Heading'/>" + languageOf(getWorld()).get("GUI/Attributes") +
                    "<style name='Default'/>");
    builder.addPositiveValue("Production", getAttributeValue<attribute::Production>());
    builder.addPositiveValue("PopulationLimit", getAttributeValue<attribute::PopulationLimit>());
    builder.addPositiveValue("Growth", getAttributeValue<attribute::Growth>());
    builder.addPositiveValue("Biomass", getAttributeValue<attribute::Biomass>());
    builder.addPositiveValue("Food", getAttributeValue<attribute::Food>());
    builder.addPositiveValue("Ore", getAttributeValue<attribute::Ore>());
    builder.addPositiveValue("Requisitions", getAttributeValue<attribute::Requisitions>());
    builder.addPositiveValue("Energy", getAttributeValue<attribute::Energy>());
    builder.addPositiveValue("Research", getAttributeValue<attribute::Research>());
    builder.addPositiveValue("Influence", getAttributeValue<attribute::Influence>());
    builder.addPositiveValue("Loyalty", getAttributeValue<attribute::Loyalty>());
    return builder.getText();
}

std::string Building::getTraitsHint(const Traitable& holder, const ModifierParameters& parameters) const
{
    const Traits& traits = holder.getTraits();
    std::vector<Trait*> candidates;
    if (isWorldTemporary(getWorld())) {
        traits.forEach([&candidates](Trait& trait) { candidates.push_back(&trait); });
    } else {
        candidates = traits.getActiveTraits(parameters.getSourcePlayer());
    }
    const bool groupTraits = group != nullptr && &group->getTraits() == &traits;
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), true);
    for (const Trait* trait : candidates) {
        const TraitType& traitType = trait->getType();
        if (!(groupTraits || traitType.getVisibilityCategory() == TraitVisibilityCategory::Building) ||
            !traitType.isVisible() || !trait->isActive()) {
            continue;
        }
        if (!traitType.isAlwaysVisible() && !traitType.appliesTo(ModifierParameters(*trait, parameters))) {
            continue;
        }
        builder.addLine(trait->getListEntry(holder));
    }
    return builder.getText();
}

std::string Building::getProperties() const
{
    HintBuilder builder(languageOf(getWorld()), ValueFormat(), true);
    builder.addLine(getAttributesHint());
    return builder.getText();
}

void Building::serialize(ferun::core::Packet& packet) const
{
    switch (serializerPassOf(getWorld())) {
    case 1:
        packet.encode(type != nullptr ? type->getName() : std::string());
        packet.encode(static_cast<std::uint8_t>(enabled ? 1 : 0));
        packet.encode(static_cast<std::uint8_t>(constructed ? 1 : 0));
        break;
    case 2:
        packet.encodeEntityID(group);
        packet.encodeEntityID(city);
        packet.encodeEntityID(constructingGroup);
        encodePlayerID(packet, player);
        packet.encodeEntityID(tile);
        break;
    default:
        break;
    }
}

void Building::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    switch (serializerPassOf(world)) {
    case 1: {
        std::string name;
        std::uint8_t readEnabled = 0;
        std::uint8_t readConstructed = 0;
        packet.decode(name);
        packet.decode(readEnabled);
        packet.decode(readConstructed);
        if (!packet.isValid()) {
            return;
        }
        type = name.empty() ? nullptr : buildingTypeManagerOf(world).find(name);
        enabled = readEnabled != 0;
        constructed = readConstructed != 0;
        break;
    }
    case 2: {
        BuildingGroup* readGroup = nullptr;
        City* readCity = nullptr;
        BuildingGroup* readConstructingGroup = nullptr;
        Player* readPlayer = nullptr;
        Tile* readTile = nullptr;
        if (!decodeReference(packet, readGroup, buildingGroupManagerOf(world), "building group") ||
            !decodeReference(packet, readCity, cityManagerOf(world), "city") ||
            !decodeReference(packet, readConstructingGroup, buildingGroupManagerOf(world), "building group") ||
            !decodePlayerReference(packet, readPlayer, world, "player") ||
            !decodeReference(packet, readTile, tileManagerOf(world), "tile")) {
            return;
        }
        // The tile that lists the building has set it already; another would list it too.
        if (tile != nullptr && readTile != tile) {
            packet.invalidate("Corrupt stream: building " + std::to_string(getID()) + " is listed by another tile.");
            return;
        }
        group = readGroup;
        city = readCity;
        constructingGroup = readConstructingGroup;
        player = readPlayer;
        if (group != nullptr) {
            group->addBuilding(*this);
        }
        if (city != nullptr && constructed) {
            city->addBuilding(*this);
        }
        if (readTile != nullptr) {
            readTile->addBuilding(*this);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace brennix::world

#include "Brennix/World/Map/Feature.h"

#include "Brennix/Constants.h"
#include "Brennix/World/Map/Announcements.h"
#include "Brennix/World/Type/Attribute/AttributeKind.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Brennix/World/Type/Map/FeatureTypeManager.h"
#include "Brennix/World/Type/ModifierParameters.h"
#include "Brennix/World/Entity/PlayerQueries.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Packet.h"
#include "Ferun/Core/Version.h"

#include <algorithm>

namespace brennix::world {

Feature::Feature(Tile& tile, const FeatureType& type, Player* player)
    : Entity(tile.getWorld()), Payable(tile.getWorld()), Traitable(tile.getWorld()), player(player), tile(&tile), type(&type)
{
    setTraitsFromType(type, player);
    tile.addFeature(*this);
}

Feature::Feature(World& world) : Entity(world), Payable(world), Traitable(world) {}

const Attributable& Feature::getAttributable(const ModifierParameters&) const { return *this; }

Feature::~Feature()
{
    if (tile != nullptr) {
        tile->removeFeature(*this);
        tile->setUpdated();
    }
}

void Feature::onUpdated()
{
    World& world = getWorld();
    if (!isWorldLive(world) || featureManagerOf(world).find(getID()) != this) {
        return;
    }
    featureManagerOf(world).getListeners().send(FeatureUpdatedMessage(*this, world));
    updated = false;
}

void Feature::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    if (type != nullptr) {
        type->modifyAttribute(attribute, parameters);
    }
    getTraits().modify(attribute, parameters);
}

void Feature::modify(Attribute& attribute) const
{
    const ModifierParameters parameters(*this);
    modify(attribute, parameters);
}

bool Feature::isTraitActive(const Trait& trait) const
{
    if (player == nullptr) {
        return false;
    }
    const auto& required = trait.getRequiredUpgrades();
    return required.empty() || std::any_of(required.begin(), required.end(), [this](const Upgrade* upgrade) {
               return upgradesOf(*player).contains(*upgrade);
           });
}

void Feature::processTrait(Trait& trait) { getTile().processTrait(trait); }

void Feature::setType(const FeatureType* next, Player* nextPlayer)
{
    player = nextPlayer;
    type = next;
    if (type != nullptr) {
        setTraitsFromType(*type, player);
    } else {
        getTraits().clear();
    }
    if (tile != nullptr) {
        tile->onFeatureTypeChanged();
        tileManagerOf(getWorld()).onModifiersChanged(*tile);
    }
}

void Feature::setPlayer(Player* next)
{
    getTraits().replacePlayer(player, next);
    player = next;
}

Tile& Feature::getTile() const
{
    FERUN_ASSERT(tile);
    return *tile;
}

const FeatureType& Feature::getType() const
{
    FERUN_ASSERT(type);
    return *type;
}

bool Feature::isExplorable() const { return type != nullptr && type->isExplorable() && !explored; }

bool Feature::canBeExploredBy(const Unit& unit) const
{
    return getType().canBeExploredBy(unit) && !explored && !isNeutralPlayer(unitPlayerOf(unit)) && !isUnitDead(unit) &&
           unitTraitableOf(unit).getTraits().get(trait::flyer) == nullptr;
}

void Feature::explore(Unit& explorer)
{
    const FeatureType& featureType = getType();
    // Marked first: a reward that places a unit must not find the feature still unexplored.
    explored = true;
    const std::vector<FeatureType::ExploreReward> rewards = featureType.pickExploreRewards(explorer);
    std::vector<std::string> texts;
    for (const auto& [amount, reward] : rewards) {
        reward->deliver(amount, explorer);
        texts.push_back(getRewardText(amount, *reward));
    }
    if (!rewards.empty()) {
        announceFeatureExplored(notificationManagerOf(getWorld()), unitPlayerOf(explorer), getTile(), featureType,
                                texts);
    }
    if (featureType.isRemoveOnExplore()) {
        World& world = getWorld();
        FeatureManager& features = featureManagerOf(world);
        FERUN_ASSERT(features.find(getID()) == this);
        std::unique_ptr<Feature> self = features.take(getID());
        features.getListeners().send(FeatureRemovedMessage(*self, world));
        self.reset();
        return;
    }
    exploreCooldown = static_cast<double>(featureType.getExploreCooldown());
    updated = true;
}

void Feature::processTurn()
{
    sendResourcesGainedMessages();
    if (duration > 0.0) {
        ++age;
        if (static_cast<double>(age) >= duration) {
            featureManagerOf(getWorld()).remove(*this);
        } else {
            updated = true;
        }
    }
    if (exploreCooldown > 0.0) {
        exploreCooldown -= 1.0;
        if (exploreCooldown == 0.0) {
            explored = false;
            Unit* unit = tile != nullptr ? tile->getUnit() : nullptr;
            if (unit != nullptr && canBeExploredBy(*unit)) {
                const bool removes = getType().isRemoveOnExplore();
                explore(*unit);
                if (removes) {
                    return;
                }
            }
        }
        updated = true;
    }
}

void Feature::sendResourcesGainedMessages()
{
    if (type == nullptr || tile == nullptr || tile->getPlayer() == nullptr || type->getCategory() != FeatureCategory::Resource) {
        return;
    }
    const Faction& faction = factionOf(*tile->getPlayer());
    sendResourcesGainedMessage(AttributeKind::Biomass, "Biomass", faction.usesBiomass());
    sendResourcesGainedMessage(AttributeKind::Energy, "Energy", faction.usesEnergy());
    sendResourcesGainedMessage(AttributeKind::Food, "Food", faction.usesFood());
    sendResourcesGainedMessage(AttributeKind::Influence, "Influence", faction.usesInfluence());
    sendResourcesGainedMessage(AttributeKind::Ore, "Ore", faction.usesOre());
    sendResourcesGainedMessage(AttributeKind::Requisitions, "Requisitions", faction.usesRequisitions());
    sendResourcesGainedMessage(AttributeKind::Research, "Research", faction.usesResearch());
}

void Feature::sendResourcesGainedMessage(AttributeKind kind, const std::string& resource, bool used)
{
    if (!used) {
        return;
    }
    FERUN_ASSERT(tile);
    FERUN_ASSERT(tile->getPlayer());
    Player& owner = *tile->getPlayer();
    const ModifierParameters parameters(owner);
    Attribute attribute(kind, 0.0);
    tile->modify(attribute, parameters);
    // Only the flat terms: what the deposit adds, before the bounds and multipliers.
    const double amount = attribute.add;
    if (amount == 0.0) {
        return;
    }
    World& world = getWorld();
    announceResourcesGainedTile(notificationManagerOf(world), owner, *tile, resource, amount);
}

namespace {

const ferun::core::Version versionWithExploreCooldown("1.6.0");

} // namespace

void Feature::serialize(ferun::core::Packet& packet) const
{
    const World& world = getWorld();
    const int pass = serializerPassOf(world);
    getTraits().serialize(packet, pass);
    if (pass == 1) {
        packet.encode(duration);
        if (serializerVersionOf(world) >= versionWithExploreCooldown) {
            packet.encode(exploreCooldown);
        }
        packet.encode(explored);
        packet.encode(static_cast<std::uint8_t>(age & 0xFF));
        packet.encode(type != nullptr ? type->ferun::core::XMLResource::getName() : std::string());
    } else if (pass == 2) {
        encodePlayerID(packet, player);
        packet.encodeEntityID(tile);
    }
}

void Feature::deserialize(ferun::core::Packet& packet)
{
    World& world = getWorld();
    const int pass = serializerPassOf(world);
    getTraits().deserialize(packet, pass);
    if (pass == 1) {
        packet.decode(duration);
        exploreCooldown = 0.0;
        if (serializerVersionOf(world) >= versionWithExploreCooldown) {
            packet.decode(exploreCooldown);
        }
        packet.decode(explored);
        std::uint8_t lowAge = 0;
        packet.decode(lowAge);
        age = lowAge;
        std::string name;
        packet.decode(name);
        type = packet.isValid() && !name.empty() ? featureTypeManagerOf(world).find(name) : nullptr;
        // A modded save without its mod: the feature would have no rules at all.
        if (packet.isValid() && !name.empty() && type == nullptr) {
            packet.invalidate("Corrupt stream: feature type \"" + name + "\" does not exist.");
        }
    } else if (pass == 2) {
        decodePlayerID(packet, player, world);
        // The tile that lists the feature has set it already: a record naming another tile,
        // or cut short, leaves it there, so that the feature leaves the list it is in.
        Tile* readTile = nullptr;
        packet.decodeEntity(readTile, tileManagerOf(world));
        if (packet.isValid() && tile != nullptr && readTile != tile) {
            packet.invalidate("Corrupt stream: feature " + std::to_string(getID()) + " is listed by another tile.");
        }
        if (packet.isValid()) {
            tile = readTile;
        }
    }
    // The type and traits read here feed the tile's modifier pass.
    if (tile != nullptr) {
        tile->onFeatureTypeChanged();
        tileManagerOf(world).onModifiersChanged(*tile);
    }
}

} // namespace brennix::world

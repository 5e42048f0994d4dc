#include "Brennix/World/Action/Action.h"

#include "Brennix/World/Actor.h"
#include "Brennix/World/Modifiers.h"
#include "Brennix/World/Trait.h"
#include "Brennix/World/UpgradeManager.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Exception.h"
#include "Brennix/World/XMLValue.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cctype>

namespace brennix::world::action {

Action::Data::Data(World& world) : modifiers(std::make_unique<Modifiers>()), world(world) {}

Action::Data::~Data() = default;

Action::Action(World& world)
    : Entity(world), Hintable(world), data(std::make_shared<Data>(world))
{
}

Action::Action(const Action& other)
    : Entity(other), Attributable(other), Hintable(other), ferun::core::Serializable(other), data(other.data),
      actor(other.actor), item(other.item), cooldownRemaining(other.cooldownRemaining), enabled(other.enabled),
      rank(other.rank), typeName(other.typeName)
{
}

Action::~Action()
{
    // The traits it made lose their source; those meant to die with it leave their holders.
    World& world = getWorld();
    if (traits.empty() || !world.isLive() || !world.isAuthoritative() || world.isTemporary()) {
        return;
    }
    const std::vector<Trait*> made = std::move(traits);
    traits.clear();
    for (Trait* trait : made) {
        trait->onSourceActionDestroyed();
    }
}

void Action::begin() {}
void Action::abort() {}
void Action::pay() {}
void Action::refund() {}
void Action::execute(const Tile*) {}
void Action::processProduction() {}

void Action::end()
{
    if (actor != nullptr) {
        actor->endOrder();
    }
}

bool Action::isValid(const Tile*) const { return true; }

bool Action::isStandingOrder() const
{
    const std::string& name = data->baseName;
    return name == "Heal" || name == "HoldPosition" || name == "Skip" || name == "Sleep";
}

void Action::processUse()
{
    cooldownRemaining = data->cooldown;
    updated = true;
}

void Action::addTrait(Trait& trait)
{
    if (std::find(traits.begin(), traits.end(), &trait) == traits.end()) {
        traits.push_back(&trait);
    }
    updated = true;
}

void Action::removeTrait(const Trait& trait)
{
    traits.erase(std::remove(traits.begin(), traits.end(), &trait), traits.end());
    updated = true;
}

void Action::registerWith(Actions&) {}

void Action::updateCooldown()
{
    cooldownRemaining = cooldownRemaining - 1.0 > 0.0 ? cooldownRemaining - 1.0 : 0.0;
    updated = true;
}

void Action::deserialize(const Node& node)
{
    data->baseName = node.first;
    if (!data->baseName.empty()) {
        data->baseName[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(data->baseName[0])));
    }
    ferun::core::Serializable::deserialize(node);
}

void Action::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "cooldown") {
        data->cooldown = readValue<std::int32_t>(value);
    } else if (key == "cooldownRemaining") {
        cooldownRemaining = readValue<std::int32_t>(value);
    } else if (key == "disableable") {
        data->disableable = readValue<bool>(value);
    } else if (key == "durationInSeconds") {
        data->durationInSeconds = readValue<double>(value);
    } else if (key == "executeImmediately") {
        data->executeImmediately = readValue<bool>(value);
    } else if (key == "selectableActor") {
        data->selectableActor = readValue<bool>(value);
    } else if (key == "selectableTarget") {
        data->selectableTarget = readValue<bool>(value);
    } else if (key == "enabled") {
        enabled = readValue<bool>(value);
    } else if (key == "icon") {
        data->icon = value.data();
    } else if (key == "modifiers") {
        data->modifiers->load(data->world, node);
    } else if (key == "name") {
        data->baseName = value.data();
    } else if (key == "passive") {
        data->passive = readValue<bool>(value);
    } else if (key == "psychicPower") {
        data->psychicPower = readValue<bool>(value);
    } else if (key == "rank") {
        rank = readValue<std::int32_t>(value);
    } else if (key == "rankMax") {
        data->rankMax = readValue<std::int32_t>(value);
    } else if (key == "requiredUpgrade") {
        data->requiredUpgrade = &data->world.getUpgradeManager().get(value.data(), true);
    } else if (key == "visible") {
        data->visible = readValue<bool>(value);
    } else {
        FERUN_THROW("Invalid node \"" + key + "\".");
    }
}

void Action::modify(Attribute& attribute, const ModifierParameters& parameters) const
{
    data->modifiers->modify(attribute, parameters);
}

void Action::addAffectedTile(Tile& tile)
{
    FERUN_ASSERT(!isPassive());
    if (std::find(affectedTiles.begin(), affectedTiles.end(), &tile) == affectedTiles.end()) {
        affectedTiles.push_back(&tile);
    }
}

void Action::onAffected(Actor&) {}

} // namespace brennix::world::action

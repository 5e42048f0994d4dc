#include "Brennix/World/Type/Rewards.h"

#include "Brennix/World/Type/Actions.h"
#include "Brennix/World/City/City.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Brennix/World/Notification/GenericNotification.h"
#include "Brennix/World/Unit/Item.h"
#include "Brennix/World/Unit/ItemListener.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/Notification/NotificationManager.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/PlayerListener.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Unit/PlayerResources.h"
#include "Brennix/World/Notification/PlayerWonQuestNotification.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Type/Trait/Trait.h"
#include "Brennix/World/Type/Trait/Traits.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitListener.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Type/Faction/Upgrades.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/Unit/TraitTypeManager.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Type/Faction/UpgradeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/Random.h"

#include <boost/locale/conversion.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace brennix::world {

namespace {

// The icon, a blank and the shown name of a type the reward names.
std::string typeText(const Resource& type) { return type.getIconText(20, "") + " " + type.getLocalizedName(); }

// A unit of the reward for the player on the tile, announced, levelled, tokened, named and sent
// on its way to the best tile next to it.
// How far from where it is made a rewarded unit may be put down.
constexpr std::uint32_t rewardPlacementRange = 2;

Unit& makeUnit(const UnitReward& reward, Player& player, Tile& tile, City* city)
{
    World& world = reward.getWorld();
    Unit& unit = *world.getUnitManager().add(std::make_unique<Unit>(reward.getUnitType(), player, tile, city));
    if (world.isLive() && !world.isTemporary()) {
        world.getUnitManager().getListeners().send(UnitAddedMessage(unit, world));
    }
    unit.setExperience(Unit::getExperienceForLevel(reward.getLevel()), nullptr);
    if (!reward.getToken().empty()) {
        unit.setToken(player.getToken() + reward.getToken());
    }
    if (!reward.getName().empty()) {
        unit.setName(world.getLanguage().get(reward.getName(), true));
    }
    // A unit type without a move order stays where it was made.
    Tile* next = unit.getActions().find("Move") != nullptr ? tile.getBestTileToMoveTo(unit) : nullptr;
    if (next != nullptr) {
        unit.setOrderByActionName("Move", next);
    }
    // Made on a tile another unit holds (the explorer's, a city's) and not walked off: it stands
    // on the nearest free tile instead, so no tile ever holds two units; with none free it is
    // not made after all.
    if (unit.getTransport() == nullptr && unit.getTile().getUnit() != &unit) {
        if (Tile* free = tile.getNearestFreeTile(unit, rewardPlacementRange)) {
            unit.setTile(free);
            free->setUnit(&unit);
        } else {
            FERUN_LOG_WARNING("No free tile for unit reward \"" + reward.getUnitType().ferun::core::XMLResource::getName() + "\".");
            world.getUnitManager().remove(unit);
        }
    }
    player.setResourcesChanged();
    return unit;
}

// Round half away from zero, as a count that cannot be negative.
std::uint32_t toRoundedCount(double amount)
{
    const double rounded = std::round(amount);
    return !(rounded > 0.0) ? 0u : rounded >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(rounded);
}

bool usesResource(const Faction& faction, const std::string& name)
{
    if (name == "Biomass") {
        return faction.usesBiomass();
    }
    if (name == "Energy") {
        return faction.usesEnergy();
    }
    if (name == "Food") {
        return faction.usesFood();
    }
    if (name == "Influence") {
        return faction.usesInfluence();
    }
    if (name == "Ore") {
        return faction.usesOre();
    }
    if (name == "Requisitions") {
        return faction.usesRequisitions();
    }
    return name == "Research" && faction.usesResearch();
}

} // namespace

RewardType::RewardType(World& world, const Node& node) : world(world)
{
    for (const Node& child : node.second) {
        if (child.first == "<xmlattr>") {
            continue;
        }
        if (child.first != "conditions") {
            FERUN_THROW("Invalid element \"" + child.first + "\".");
        }
        conditions = std::make_unique<Conditions>(world);
        conditions->deserialize(child);
    }
}

RewardType::~RewardType() = default;

void RewardType::deliver(double amount, Unit& unit) const { deliver(amount, unit.getPlayer()); }

void RewardType::deliver(double, Player&) const {}

bool RewardType::isApplicable(const Unit& unit) const
{
    return !conditions || conditions->matchesUnit(UnitConditionParameters(unit), unit.findPlayer());
}

double RewardType::rollAmount(std::uint32_t) const { return getAmount(); }

QuantitativeRewardType::QuantitativeRewardType(World& world, const Node& node)
    : RewardType(world, node), amount(readAttribute<double>(node.second, "amount", 1.0)),
      amountVariation(readAttribute<double>(node.second, "amountVariation", 0.0))
{
    // A negative spread would put the top of the draw below its bottom in the middle of a game.
    if (amountVariation < 0.0) {
        FERUN_THROW("Invalid amountVariation \"" + ferun::core::toString(amountVariation) + "\": it must not be negative.");
    }
}

double QuantitativeRewardType::rollAmount(std::uint32_t turn) const
{
    // The product wraps as a 32-bit number would; weights are 1 or 100 and turns small.
    const auto hundreds = static_cast<std::uint32_t>(std::max(getWeight(), 0) / 100);
    const double exponent = static_cast<double>(hundreds * turn) / 100.0;
    const double factor = std::min(4.0, std::pow(2.0, exponent));
    const double low = getAmount() - getAmountVariation();
    const double high = getAmount() + getAmountVariation() * factor;
    return ferun::core::Random::getReal(low, high);
}

std::string ResourceRewardType::getDescription() const
{
    const ferun::core::Language& language = world.getLanguage();
    const std::string key = "Attributes/" + getResourceName();
    return language.get(key + "Icon", true) + " " + boost::locale::to_lower(language.get(key, true), std::locale());
}

void ResourceRewardType::deliver(double amount, Player& player) const
{
    resource::PlayerResources& resources = player.getResources();
    const std::string name = getResourceName();
    if (name == "Biomass") {
        resources.setBiomass(resources.getBiomass() + amount, true);
    } else if (name == "Energy") {
        resources.setEnergy(resources.getEnergy() + amount, true);
    } else if (name == "Food") {
        resources.setFood(resources.getFood() + amount, true);
    } else if (name == "Influence") {
        resources.setInfluence(resources.getInfluence() + amount, true);
    } else if (name == "Ore") {
        resources.setOre(resources.getOre() + amount, true);
    } else if (name == "Requisitions") {
        resources.setRequisitions(resources.getRequisitions() + amount, true);
    } else if (name == "Research") {
        resources.setResearch(resources.getResearch() + amount, true);
    }
    player.setResourcesChanged();
    player.setUpdated();
}

bool ResourceRewardType::isApplicable(const Unit& unit) const
{
    const Player* player = unit.findPlayer();
    return RewardType::isApplicable(unit) && player != nullptr && player->findFaction() != nullptr &&
           usesResource(player->getFaction(), getResourceName());
}

void ExperienceReward::deliver(double amount, Unit& unit) const
{
    unit.setExperience(unit.getExperience() + amount, nullptr);
    unit.setUpdated();
}

ItemReward::ItemReward(World& world, const Node& node)
    : QuantitativeRewardType(world, node),
      itemType(world.getItemTypeManager().get(node.second.get<std::string>("<xmlattr>.type"), true))
{
}

std::string ItemReward::getDescription() const { return typeText(itemType); }

void ItemReward::deliver(double amount, Player& player) const
{
    ItemManager& items = world.getItemManager();
    for (std::uint32_t count = toRoundedCount(amount); count > 0; --count) {
        Item& item = *items.add(std::make_unique<Item>(itemType));
        player.addUnclaimedItem(item);
        player.setUpdated();
        items.getListeners().send(ItemAddedMessage(item, world));
        world.getPlayerManager().getListeners().send(PlayerItemAddedMessage(player, world, item));
    }
}

std::int32_t ItemReward::getWeight() const
{
    const double weight = std::round(100.0 - itemType.getInfluenceCost());
    return weight < 1.0 ? 1 : static_cast<std::int32_t>(std::min(weight, 2147483647.0));
}

UnitReward::UnitReward(World& world, const Node& node)
    : QuantitativeRewardType(world, node), level(readAttribute<std::int32_t>(node.second, "level", 0)),
      name(node.second.get<std::string>("<xmlattr>.name", "")), token(node.second.get<std::string>("<xmlattr>.token", "")),
      unitType(world.getUnitTypeManager().get(node.second.get<std::string>("<xmlattr>.type"), true))
{
}

std::string UnitReward::getDescription() const { return typeText(unitType); }

void UnitReward::deliver(double, Player& player) const
{
    const std::vector<City*> cities = player.getCities();
    if (cities.empty()) {
        FERUN_LOG_WARNING("Player has no cities to deliver unit reward.");
        return;
    }
    City& city = *cities.front();
    makeUnit(*this, player, city.getTile(), &city).setUpdated();
}

void UnitReward::deliver(double, Unit& unit) const
{
    Tile* tile = unit.findTile();
    if (tile != nullptr) {
        makeUnit(*this, unit.getPlayer(), *tile, nullptr);
    }
}

bool UnitReward::isApplicable(const Unit& unit) const
{
    if (!RewardType::isApplicable(unit)) {
        return false;
    }
    const std::string& typeName = unitType.ferun::core::XMLResource::getName();
    const std::string faction = typeName.substr(0, typeName.find('/'));
    Player* player = unit.findPlayer();
    if (player == nullptr || unit.findTile() == nullptr ||
        (faction != "Neutral" &&
         (player->findFaction() == nullptr || faction != player->getFaction().ferun::core::XMLResource::getName()))) {
        return false;
    }
    // A reward with nowhere to put the unit down is not offered.
    World::TemporaryScope scope(world);
    auto preview = std::make_unique<Unit>(world, nullptr, nullptr);
    preview->initialize(unitType, *player, unit.findTile(), nullptr);
    return unit.findTile()->getNearestFreeTile(*preview, rewardPlacementRange) != nullptr;
}

TraitRewardType::TraitRewardType(World& world, const Node& node)
    : RewardType(world, node),
      traitType(world.getTraitTypeManager().get(node.second.get<std::string>("<xmlattr>.name"), true)),
      duration(readAttribute<double>(node.second, "duration", 0.0))
{
}

std::string PlayerTraitReward::getDescription() const
{
    return typeText(getTraitType()) + ": " + getTraitType().getDescription();
}

std::string UnitTraitReward::getDescription() const { return typeText(getTraitType()); }

void PlayerTraitReward::deliver(double, Player& player) const
{
    const TraitType& type = world.getTraitTypeManager().get(getTraitType().ferun::core::XMLResource::getName(), true);
    player.getTraits().add(std::make_unique<Trait>(world, type, &player, getDuration()));
    player.setResourcesChanged();
    player.setUpdated();
}

void UnitTraitReward::deliver(double, Unit& unit) const
{
    const TraitType& type = world.getTraitTypeManager().get(getTraitType().ferun::core::XMLResource::getName(), true);
    unit.getTraits().remove(type.ferun::core::XMLResource::getName());
    auto trait = std::make_unique<Trait>(world, type, unit.findPlayer(), getDuration());
    trait->setSourceUnit(&unit);
    unit.getTraits().add(std::move(trait));
    unit.setUpdated();
}

UpgradeReward::UpgradeReward(World& world, const Node& node)
    : RewardType(world, node),
      upgrade(world.getUpgradeManager().get(node.second.get<std::string>("<xmlattr>.name"), true))
{
}

std::string UpgradeReward::getDescription() const { return typeText(upgrade) + ": " + upgrade.getDescription(); }

void UpgradeReward::deliver(double, Player& player) const
{
    player.getUpgrades().add(upgrade);
    player.onUpdated();
    player.onUpgradeAdded(upgrade);
}

void VictoryReward::deliver(double, Player& player) const
{
    player.win(true);
    world.getNotificationManager().enqueue(std::make_unique<GenericNotification<PlayerWonQuestNotification>>(player));
}

std::string VictoryReward::getDescription() const
{
    return "<icon texture='Icons/Notifications/PlayerWon' height='20'/> " +
           world.getLanguage().get("Notifications/PlayerWon", true);
}

namespace {

template <typename R>
std::unique_ptr<RewardType> make(World& world, const RewardType::Node& node)
{
    return std::make_unique<R>(world, node);
}

using Maker = std::unique_ptr<RewardType> (*)(World&, const RewardType::Node&);

const std::map<std::string, Maker, std::less<>>& getMakers()
{
    static const std::map<std::string, Maker, std::less<>> makers = {
        {"biomass", &make<BiomassReward>},
        {"energy", &make<EnergyReward>},
        {"experience", &make<ExperienceReward>},
        {"food", &make<FoodReward>},
        {"influence", &make<InfluenceReward>},
        {"item", &make<ItemReward>},
        {"ore", &make<OreReward>},
        {"playerTrait", &make<PlayerTraitReward>},
        {"requisitions", &make<RequisitionsReward>},
        {"research", &make<ResearchReward>},
        {"unit", &make<UnitReward>},
        {"unitTrait", &make<UnitTraitReward>},
        {"upgrade", &make<UpgradeReward>},
        {"victory", &make<VictoryReward>},
    };
    return makers;
}

} // namespace

std::unique_ptr<RewardType> RewardFactory::create(World& world, const RewardType::Node& node)
{
    const auto maker = getMakers().find(node.first);
    if (maker == getMakers().end()) {
        FERUN_THROW("Unknown reward \"" + node.first + "\".");
    }
    return maker->second(world, node);
}

std::string getRewardText(double amount, const RewardType& reward)
{
    const double rounded = std::round(amount);
    const std::uint32_t count =
        !(rounded > 0.0) ? 0u : rounded >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(rounded);
    if (count <= 1) {
        return reward.getDescription();
    }
    return ferun::core::toString(count) + " " + reward.getDescription();
}

} // namespace brennix::world

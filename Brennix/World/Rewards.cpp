#include "Brennix/World/Rewards.h"

#include "Brennix/World/Conditions.h"
#include "Brennix/World/ItemType.h"
#include "Brennix/World/ItemTypeManager.h"
#include "Brennix/World/TraitType.h"
#include "Brennix/World/TraitTypeManager.h"
#include "Brennix/World/UnitType.h"
#include "Brennix/World/UnitTypeManager.h"
#include "Brennix/World/Upgrade.h"
#include "Brennix/World/UpgradeManager.h"
#include "Brennix/World/World.h"
#include "Brennix/World/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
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

ItemReward::ItemReward(World& world, const Node& node)
    : QuantitativeRewardType(world, node),
      itemType(world.getItemTypeManager().get(node.second.get<std::string>("<xmlattr>.type"), true))
{
}

std::string ItemReward::getDescription() const { return typeText(itemType); }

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

UpgradeReward::UpgradeReward(World& world, const Node& node)
    : RewardType(world, node),
      upgrade(world.getUpgradeManager().get(node.second.get<std::string>("<xmlattr>.name"), true))
{
}

std::string UpgradeReward::getDescription() const { return typeText(upgrade) + ": " + upgrade.getDescription(); }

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

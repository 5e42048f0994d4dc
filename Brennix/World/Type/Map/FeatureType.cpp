#include "Brennix/World/Type/Map/FeatureType.h"

#include "Brennix/World/Type/Areas.h"
#include "Brennix/World/Type/ConditionParameters.h"
#include "Brennix/World/Type/Conditions.h"
#include "Brennix/World/Model/FeatureModel.h"
#include "Brennix/World/Model/FeatureModelFactory.h"
#include "Brennix/World/Type/Hint/HintBuilder.h"
#include "Brennix/World/Type/Unit/ItemType.h"
#include "Brennix/World/Type/Unit/ItemTypeManager.h"
#include "Brennix/World/Type/Modifiers.h"
#include "Brennix/World/Type/PropertiesFilter.h"
#include "Brennix/World/Type/Rewards.h"
#include "Brennix/World/Type/Map/TerrainObjects.h"
#include "Brennix/World/Type/Unit/TraitType.h"
#include "Brennix/World/Type/UnitReadings.h"
#include "Brennix/World/Type/Faction/Upgrade.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Parameter/WorldParameters.h"
#include "Brennix/World/Model/XMLValue.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Language.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/XMLLoader.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <array>

namespace brennix::world {

namespace {

constexpr std::array<const char*, 17> categoryTexts = {
    "None",       "Bedrock",    "Brush",        "Building", "Forest",   "GravityWaves", "Ground",  "HolySite", "HegemonRuins",
    "LightBrush", "OssurnTomb", "ZuboidFungus", "Resource", "River",    "Rocks",        "Outpost", "WireWeed",
};

// The set read from the element replaces (and frees) the one an earlier element made.
template <typename Set>
void readSet(std::unique_ptr<Set>& set, const ferun::core::Serializable::Node& node)
{
    auto next = std::make_unique<Set>();
    next->deserialize(node);
    set = std::move(next);
}

} // namespace

FeatureType::FeatureType(World& world, const std::string& name, const std::filesystem::path& path)
    : BuildableResource(world, name, path), areas(std::make_unique<Areas>(world))
{
}

FeatureType::~FeatureType() = default;

void FeatureType::load()
{
    try {
        ferun::core::XMLLoader("feature", ferun::core::limits::maxDefinitionListLength).load(*this);
        ferun::core::Resource::load();
    } catch (const std::exception& exception) {
        FERUN_THROW(exception.what());
    }
}

FeatureCategory FeatureType::getCategory(const std::string& text)
{
    for (std::size_t index = 0; index < categoryTexts.size(); ++index) {
        if (text == categoryTexts[index]) {
            return static_cast<FeatureCategory>(index);
        }
    }
    FERUN_THROW("Invalid category: \"" + text + "\".");
}

const char* FeatureType::getCategoryText(FeatureCategory category)
{
    const auto index = static_cast<std::size_t>(category);
    return index < categoryTexts.size() ? categoryTexts[index] : "";
}

void FeatureType::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const boost::property_tree::ptree& value = node.second;
    if (key == "ambientSound") {
        ambientSound = value.data();
    } else if (key == "ambientSoundLayer") {
        ambientSoundLayer = readValue<std::int32_t>(value);
        // The scene has five layers; a negative number is as far out of range as a large one.
        if (static_cast<std::uint32_t>(ambientSoundLayer) > 4) {
            FERUN_THROW("ambientSoundLayer=\"" + ferun::core::toString(static_cast<std::uint32_t>(ambientSoundLayer)) +
                        "\" not allowed, max is 4.");
        }
    } else if (key == "ambientSoundPriority") {
        ambientSoundPriority = readValue<std::int32_t>(value);
    } else if (key == "areas") {
        areas->load(node);
    } else if (key == "audioEffectSystem") {
        audioEffectSystem = value.data().empty() ? std::string() : "EffectSystems/" + value.data();
    } else if (key == "blockingSight") {
        blockingSight = readValue<bool>(value);
    } else if (key == "category") {
        category = getCategory(value.data());
    } else if (key == "decals") {
        readSet(decals, node);
    } else if (key == "explorable") {
        explorable = readValue<bool>(value);
    } else if (key == "exploreConditions") {
        auto conditions = std::make_unique<Conditions>(world);
        conditions->deserialize(node);
        exploreConditions = std::move(conditions);
    } else if (key == "exploreSound") {
        exploreSound = value.data();
    } else if (key == "exploreCooldown") {
        exploreCooldown = readValue<std::int32_t>(value);
    } else if (key == "ground") {
        ground = readAttribute<std::int32_t>(value, "channel");
    } else if (key == "items") {
        for (const Node& child : value) {
            if (child.first == "<xmlattr>") {
                continue;
            }
            items.push_back(&itemTypeManagerOf(world).get(child.second.get<std::string>("<xmlattr>.type"), true));
        }
    } else if (key == "model") {
        for (const Node& child : value) {
            if (child.first != "<xmlattr>") {
                model = FeatureModelFactory::create(child);
            }
        }
    } else if (key == "removeOnExplore") {
        removeOnExplore = readValue<bool>(value);
    } else if (key == "rewards") {
        for (const Node& child : value) {
            if (child.first != "<xmlattr>") {
                rewards.push_back(RewardFactory::create(world, child));
            }
        }
    } else if (key == "rocks") {
        readSet(rocks, node);
    } else if (key == "vegetation") {
        readSet(vegetation, node);
    } else {
        BuildableResource::deserializeNode(node);
    }
}

std::string FeatureType::getProperties(const ModifierParameters& parameters) const
{
    HintBuilder builder(languageOf(world), ValueFormat(true, true, false, false, true), true);
    builder.addLine(modifiers->getProperties(parameters, PropertiesFilter()));
    for (const std::unique_ptr<TraitEntry>& entry : traitEntries) {
        const TraitType& trait = *entry->type;
        if (!builder.getText().empty()) {
            builder.addLine("<nbsp/>");
        }
        builder.addLine("<style name='Heading'/>" + trait.getIconText(20, "") + " " + trait.getLocalizedName() +
                        "<style name='Default'/><br/>" + trait.getProperties(parameters));
    }
    return builder.getText();
}

std::vector<const Upgrade*> FeatureType::getRequiredUpgrades() const
{
    std::vector<const Upgrade*> upgrades;
    for (const std::unique_ptr<TraitEntry>& entry : traitEntries) {
        upgrades.insert(upgrades.end(), entry->requiredUpgrades.begin(), entry->requiredUpgrades.end());
    }
    return sortUpgrades(std::move(upgrades));
}

bool FeatureType::canBeExploredBy(const Unit& unit) const
{
    if (!explorable) {
        return false;
    }
    if (exploreConditions == nullptr) {
        return true;
    }
    const Player* player = &unitPlayerOf(unit);
    return exploreConditions->matches(PlayerConditionParameters(player), player);
}

std::vector<FeatureType::ExploreReward> FeatureType::pickExploreRewards(const Unit& unit) const
{
    return pickExploreRewards([&unit](const RewardType& reward) { return reward.isApplicable(unit); });
}

std::vector<FeatureType::ExploreReward> FeatureType::pickExploreRewards(const RewardFilter& accepts) const
{
    std::vector<std::pair<std::uint64_t, const RewardType*>> candidates;
    std::uint64_t total = 0;
    for (const std::unique_ptr<RewardType>& reward : rewards) {
        if (accepts(*reward)) {
            const auto weight = static_cast<std::uint64_t>(std::max(reward->getWeight(), 0));
            candidates.emplace_back(weight, reward.get());
            total += weight;
        }
    }
    if (total == 0) {
        return {};
    }
    const std::uint64_t drawn = ferun::core::Random::getInt(std::uint64_t(0), total - 1);
    std::uint64_t sum = 0;
    for (const auto& [weight, reward] : candidates) {
        sum += weight;
        if (sum > drawn) {
            return {{reward->rollAmount(worldParametersOf(world).getTurn()), reward}};
        }
    }
    return {};
}

} // namespace brennix::world

#pragma once

#include "Brennix/World/Type/BuildableResource.h"
#include "Brennix/World/Type/Map/FeatureCategory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brennix::world {

class Areas;
class Conditions;
class Decals;
class FeatureModel;
class ItemType;
class RewardType;
class Unit;
class Rocks;
class Vegetation;

// One kind of map feature: forest, brush, ruin, outpost, ore field, the marker of a city. Every
// feature of the kind shares it: its category, how it looks (model, ground channel, scattered
// decals, rocks and plants), its sounds, the rules and rewards of exploring it, the areas it
// spreads and the items it offers, and through its bases its traits, modifiers and costs.
class FeatureType : public BuildableResource {
public:
    // One drawn exploration reward: its amount and the reward.
    using ExploreReward = std::pair<double, const RewardType*>;
    // Whether a reward accepts the exploring unit (its conditions, its faction's resources).
    using RewardFilter = std::function<bool(const RewardType&)>;

    FeatureType(World& world, const std::string& name, const std::filesystem::path& path);
    ~FeatureType() override;

    std::string getKeyPrefix() const override { return "Features/"; }
    void load() override;
    void deserializeNode(const Node& node) override;
    // The type's modifiers, then a headed section per innate trait.
    std::string getProperties(const ModifierParameters& parameters) const override;
    using Resource::getProperties;
    // What the innate traits require; the modifiers do not count.
    std::vector<const Upgrade*> getRequiredUpgrades() const override;

    // The category of a text, compared exactly; any other text throws
    // "Invalid category: \"<text>\".".
    static FeatureCategory getCategory(const std::string& text);
    static const char* getCategoryText(FeatureCategory category);

    // Draws one of the rewards the filter accepts, each with the chance of its weight, and its
    // amount for the current turn; empty when none is accepted or every weight is 0. Draws
    // from the calling thread's engine: the reward, then the amount.
    std::vector<ExploreReward> pickExploreRewards(const RewardFilter& accepts) const;
    // The same among the rewards that accept the exploring unit: their conditions hold for it
    // and, for resources and units, its faction has a use for them.
    std::vector<ExploreReward> pickExploreRewards(const Unit& unit) const;

    const std::string& getAmbientSound() const { return ambientSound; }
    std::int32_t getAmbientSoundLayer() const { return ambientSoundLayer; }
    std::int32_t getAmbientSoundPriority() const { return ambientSoundPriority; }
    const Areas& getAreas() const { return *areas; }
    const std::string& getAudioEffectSystem() const { return audioEffectSystem; }
    bool isBlockingSight() const { return blockingSight; }
    FeatureCategory getCategory() const { return category; }
    const Decals* getDecals() const { return decals.get(); }
    bool isExplorable() const { return explorable; }
    // Null when any unit may explore an explorable feature of the type.
    const Conditions* getExploreConditions() const { return exploreConditions.get(); }
    // The type is explorable and its explore conditions, if any, hold for the unit's player.
    bool canBeExploredBy(const Unit& unit) const;
    const std::string& getExploreSound() const { return exploreSound; }
    std::int32_t getExploreCooldown() const { return exploreCooldown; }
    // The ground channel the feature paints under itself, if any.
    const std::optional<std::int32_t>& getGround() const { return ground; }
    const std::vector<const ItemType*>& getItems() const { return items; }
    const FeatureModel* getModel() const { return model.get(); }
    bool isRemoveOnExplore() const { return removeOnExplore; }
    const std::vector<std::unique_ptr<RewardType>>& getRewards() const { return rewards; }
    const Rocks* getRocks() const { return rocks.get(); }
    const Vegetation* getVegetation() const { return vegetation.get(); }

private:
    std::string ambientSound;
    std::int32_t ambientSoundLayer = 0;
    std::int32_t ambientSoundPriority = 0;
    std::unique_ptr<Areas> areas;
    std::string audioEffectSystem;
    bool blockingSight = false;
    FeatureCategory category = FeatureCategory::None;
    std::unique_ptr<Decals> decals;
    bool explorable = false;
    std::unique_ptr<Conditions> exploreConditions;
    std::string exploreSound;
    std::int32_t exploreCooldown = 0;
    std::optional<std::int32_t> ground;
    std::vector<const ItemType*> items;
    std::unique_ptr<FeatureModel> model;
    bool removeOnExplore = false;
    std::vector<std::unique_ptr<RewardType>> rewards;
    std::unique_ptr<Rocks> rocks;
    std::unique_ptr<Vegetation> vegetation;
};

} // namespace brennix::world

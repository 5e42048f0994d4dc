#pragma once

#include "Ferun/Core/Serializable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace brennix::world {

class Conditions;
class ItemType;
class Player;
class TraitType;
class Unit;
class UnitType;
class Upgrade;
class World;

// Something a player or a unit receives: resources, experience, items, units, traits, upgrades
// or victory. Quest stages list them, and an explored feature draws one of its own. A reward
// is a constant definition read once from its element; delivering it changes the world, never
// the reward. Delivery and the test against the exploring unit join with the units and players.
class RewardType {
public:
    using Node = ferun::core::Serializable::Node;

    // Reads the element's "conditions" child; any other child fails with
    // "Invalid element \"<name>\".". The attributes are the kinds' own.
    RewardType(World& world, const Node& node);
    RewardType(const RewardType&) = delete;
    RewardType& operator=(const RewardType&) = delete;
    virtual ~RewardType();

    // To the unit that explored a feature: by default to its player.
    virtual void deliver(double amount, Unit& unit) const;
    // To a quest's player: nothing unless the kind gives players something.
    virtual void deliver(double amount, Player& player) const;
    virtual double getAmount() const { return 1.0; }
    virtual double getAmountVariation() const { return 0.0; }
    virtual std::string getDescription() const = 0;
    // The chance against the other candidates of a draw; 100 for most kinds.
    virtual std::int32_t getWeight() const { return 100; }
    // Whether the exploring unit may draw it: its conditions (when there are any) hold for it.
    virtual bool isApplicable(const Unit& unit) const;
    // The amount delivered at a turn; quantitative kinds draw it from the calling thread's engine.
    virtual double rollAmount(std::uint32_t turn) const;

    // The conditions the receiving unit must meet; null when there are none.
    const Conditions* getConditions() const { return conditions.get(); }
    World& getWorld() const { return world; }

protected:
    std::unique_ptr<Conditions> conditions;
    World& world;
};

// A reward with an amount: attributes "amount" (1 by default) and "amountVariation" (0).
class QuantitativeRewardType : public RewardType {
public:
    QuantitativeRewardType(World& world, const Node& node);

    double getAmount() const override { return amount; }
    double getAmountVariation() const override { return amountVariation; }
    // Uniform in [amount - variation, amount + variation x min(4, 2^(k x turn / 100))), k being
    // the weight in whole hundreds: explore rewards grow with the game, quest rewards (turn 0)
    // do not.
    double rollAmount(std::uint32_t turn) const override;

private:
    double amount;
    double amountVariation;
};

// A stock of one of the player's resources; only factions that use the resource receive it.
class ResourceRewardType : public QuantitativeRewardType {
public:
    using QuantitativeRewardType::QuantitativeRewardType;

    // "Biomass", "Energy", ...
    virtual std::string getResourceName() const = 0;
    // Adds the amount to the player's stock (a faction without the resource keeps none).
    void deliver(double amount, Player& player) const override;
    using QuantitativeRewardType::deliver;
    // Also only for units whose faction uses the resource.
    bool isApplicable(const Unit& unit) const override;
    // The resource's icon and its name in lower case.
    std::string getDescription() const override;
};

#define BRENNIX_RESOURCE_REWARD(Name)                                                                                  \
    class Name##Reward : public ResourceRewardType {                                                                   \
    public:                                                                                                            \
        using ResourceRewardType::ResourceRewardType;                                                                  \
        std::string getResourceName() const override { return #Name; }                                               \
    };
BRENNIX_RESOURCE_REWARD(Biomass)
BRENNIX_RESOURCE_REWARD(Energy)
BRENNIX_RESOURCE_REWARD(Food)
BRENNIX_RESOURCE_REWARD(Influence)
BRENNIX_RESOURCE_REWARD(Ore)
BRENNIX_RESOURCE_REWARD(Requisitions)
BRENNIX_RESOURCE_REWARD(Research)
#undef BRENNIX_RESOURCE_REWARD

// Experience for the receiving unit.
class ExperienceReward : public QuantitativeRewardType {
public:
    using QuantitativeRewardType::QuantitativeRewardType;

    std::string getDescription() const override { return "experience"; }
    void deliver(double amount, Unit& unit) const override;
    using QuantitativeRewardType::deliver;
};

// Items of a type (attribute "type", required): the dearer the item in influence, the rarer.
class ItemReward : public QuantitativeRewardType {
public:
    ItemReward(World& world, const Node& node);

    // round(amount) unclaimed items for the player.
    void deliver(double amount, Player& player) const override;
    using QuantitativeRewardType::deliver;
    std::string getDescription() const override;
    // max(1, round(100 - the item type's influence cost)).
    std::int32_t getWeight() const override;

    const ItemType& getItemType() const { return itemType; }

private:
    const ItemType& itemType;
};

// A unit of a type (attribute "type", required) at a level, with an optional name and token.
class UnitReward : public QuantitativeRewardType {
public:
    UnitReward(World& world, const Node& node);

    // One unit, whatever the amount: at the player's first city (none without a city) or at
    // the exploring unit's tile, sent on to the best tile next to it.
    void deliver(double amount, Player& player) const override;
    void deliver(double amount, Unit& unit) const override;
    std::string getDescription() const override;
    // Only units of the explorer's own faction or neutral ones.
    bool isApplicable(const Unit& unit) const override;
    std::int32_t getWeight() const override { return 1; }

    std::int32_t getLevel() const { return level; }
    const std::string& getName() const { return name; }
    const std::string& getToken() const { return token; }
    const UnitType& getUnitType() const { return unitType; }

private:
    std::int32_t level;
    std::string name;
    std::string token;
    const UnitType& unitType;
};

// A trait of a type (attribute "name", required) for a duration (attribute "duration", 0:
// lasting).
class TraitRewardType : public RewardType {
public:
    TraitRewardType(World& world, const Node& node);

    double getDuration() const { return duration; }
    const TraitType& getTraitType() const { return traitType; }

private:
    const TraitType& traitType;
    double duration;
};

class PlayerTraitReward : public TraitRewardType {
public:
    using TraitRewardType::TraitRewardType;

    // The trait's icon, name and description.
    std::string getDescription() const override;
    void deliver(double amount, Player& player) const override;
    using TraitRewardType::deliver;
};

class UnitTraitReward : public TraitRewardType {
public:
    using TraitRewardType::TraitRewardType;

    std::string getDescription() const override;
    // Replaces the unit's trait of the type.
    void deliver(double amount, Unit& unit) const override;
    using TraitRewardType::deliver;
};

// An upgrade (attribute "name", required) for the player.
class UpgradeReward : public RewardType {
public:
    UpgradeReward(World& world, const Node& node);

    std::string getDescription() const override;
    void deliver(double amount, Player& player) const override;
    using RewardType::deliver;

    const Upgrade& getUpgrade() const { return upgrade; }

private:
    const Upgrade& upgrade;
};

// The player wins.
class VictoryReward : public RewardType {
public:
    using RewardType::RewardType;

    std::string getDescription() const override;
    // The player wins by quest and is told so.
    void deliver(double amount, Player& player) const override;
    using RewardType::deliver;
};

// Makes the reward an element names: "biomass", "energy", "experience", "food", "influence",
// "item", "ore", "playerTrait", "requisitions", "research", "unit", "unitTrait", "upgrade",
// "victory"; any other name fails with "Unknown reward \"<name>\".".
class RewardFactory {
public:
    static std::unique_ptr<RewardType> create(World& world, const RewardType::Node& node);
};

// The text of one delivered reward: its description, after the rounded amount when that is
// more than one.
std::string getRewardText(double amount, const RewardType& reward);

} // namespace brennix::world

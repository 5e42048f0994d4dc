#pragma once

#include "Brennix/World/Type/Attribute/AttributeKindForward.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace brennix::world {

// Every number of the world that rules may change is an attribute of one of these kinds. The
// list is ordered as the game has always ordered it (not quite alphabetically); the kind's name
// is its identity in the data: its lower-camel form is the element name of an attribute effect.
//
// The constant per-kind answers are bits of one table, so that asking them is one load.
namespace attribute::flag {
inline constexpr std::uint16_t cost = 1 << 0;
inline constexpr std::uint16_t yield = 1 << 1;
inline constexpr std::uint16_t levelScaled = 1 << 2;
inline constexpr std::uint16_t resource = 1 << 3;
inline constexpr std::uint16_t affectsResources = 1 << 4;
inline constexpr std::uint16_t inverted = 1 << 5;
inline constexpr std::uint16_t percentage = 1 << 6;
// An XML effect element may name the kind (all but three).
inline constexpr std::uint16_t effectKey = 1 << 7;
} // namespace attribute::flag

#define BRENNIX_ATTRIBUTE_KINDS \
    BRENNIX_ATTRIBUTE_KIND(Accuracy, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ActionPoints, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ActionPointsMax, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(AdditionalMembersHit, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Armor, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ArmorPenetration, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Attacks, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(AttacksPerCharge, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(AttacksTaken, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Biomass, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(BiomassCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(BiomassUpkeep, flag::affectsResources | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(BiomassOnConsume, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(BoonOfEclipseChance, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(BuildingSlots, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(BuildScore, 0) \
    BRENNIX_ATTRIBUTE_KIND(CargoSlots, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(CargoSlotsRequired, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(CircumstanceMeleeDamage, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(CityDamageReduction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(CityRadius, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ConsumedActionPoints, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ConsumedMovement, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Cooldown, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Damage, flag::levelScaled | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DamageFromHitpoints, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DamageTaken, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DamageSelfFactor, flag::inverted | flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DamageSelfFromHitpointsFactor, flag::inverted | flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DeathExperience, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DeathMorale, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DuplicateTypeCost, flag::cost | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Energy, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(EnergyCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(EnergyFromAdjacentBuildings, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(EnergyFromExperienceValueFactor, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(EnergyUpkeep, flag::affectsResources | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ExperienceGainRate, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(FeelNoPainDamageReduction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(FightScore, 0) \
    BRENNIX_ATTRIBUTE_KIND(FlatResourcesFromFeatures, flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Food, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(FoodCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(FoodFromAdjacentBuildings, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(FoodUpkeep, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(GroupSize, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(GroupSizeMax, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Growth, flag::yield | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(HeroDamageReduction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(HealingRate, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Hitpoints, flag::levelScaled | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(HitpointsFactorFromMax, flag::levelScaled | flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(HitpointsFactorFromMoraleDifference, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(HitpointsMax, flag::levelScaled | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(HitpointsPerMoraleLoss, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(HitpointsSquadCapped, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IgnoreLineOfSight, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IgnoreZoneOfControl, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseAircraftScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseAircraftProductionScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseBiomassScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseCitiesScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseColonizersScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseColonizersProductionScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseConstructionScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseEnergyScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseFoodScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseHeroesScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseHeroesProductionScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseInfantryScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseInfantryProductionScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseInfluenceRadiusScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseInfluenceScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseOreScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseLoyaltyScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreasePopulationLimitScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseRequisitionsScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseResearchScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseSupportScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseSupportProductionScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseVehiclesScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(IncreaseVehiclesProductionScore, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Influence, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluenceCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluenceFromAdjacentBuildings, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluenceUpkeep, flag::affectsResources | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluencePerCombat, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluencePerCombatFromUpkeepFactor, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluencePerDamage, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluencePerExperience, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluencePerKillValue, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InfluencePerTile, flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(InvulnerableDamageReduction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ItemSlots, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Level, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LevelMax, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LifeSteal, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LifeStealFactor, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LifeStealRadius, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Loyalty, flag::yield | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LoyaltyFromAdjacentBuildings, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LoyaltyFromUtopiaDuplicate, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LoyaltyFromUtopiaType, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LoyaltyPerCity, flag::yield | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LoyaltyPerTile, flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(LoyaltyUpkeep, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MeleeAccuracy, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MeleeArmorPenetration, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MeleeAttacks, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MeleeDamage, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MeleeDamageReduction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MeleeDamageTaken, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MeleeOverwatch, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MinDamageFromHitpointsFraction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MonolithicBuildingsBonus, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MonolithicBuildingsPenalty, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Morale, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MoraleLossFactor, flag::inverted | flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MoraleLossFactorPerAllyInArea, flag::inverted | flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MoraleMax, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MoraleRegeneration, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Movement, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MovementCost, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(MovementMax, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(OpponentRangedAccuracy, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Ore, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(OreCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(OreFromAdjacentBuildings, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(OrePerKillValue, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(OreUpkeep, flag::affectsResources | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Population, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(PopulationCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(PopulationLimit, flag::yield | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(PopulationRequired, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(PreventEnemyOverwatch, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(PreventOverwatch, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Production, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ProductionCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ProductionFromAdjacentBuildings, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Radius, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangeMax, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangeMin, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedAccuracy, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedArmorPenetration, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedAttacks, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedDamage, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedDamageReduction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedDamageReductionBypass, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedDamageTaken, flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RangedInvulnerableDamageReduction, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(DamageReturnFactor, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RequiredActionPoints, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RequiredMovement, 0) \
    BRENNIX_ATTRIBUTE_KIND(Requisitions, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RequisitionsCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(RequisitionsUpkeep, flag::affectsResources | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Research, flag::yield | flag::resource | flag::affectsResources | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ResearchCost, flag::cost | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ResearchFromAdjacentBuildings, flag::percentage | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ResearchPerKillValue, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ResearchPerExperience, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ResearchUpkeep, flag::affectsResources | flag::inverted | flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(ResourcesFromFeatures, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(Sight, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(SlotsRequired, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(StrengthDamage, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(SupportSystemSlots, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(TypeLimit, flag::effectKey) \
    BRENNIX_ATTRIBUTE_KIND(WitchfireDamageReduction, flag::percentage | flag::effectKey)

enum class AttributeKind : std::uint8_t {
#define BRENNIX_ATTRIBUTE_KIND(name, flags) name,
    BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
};

inline constexpr std::size_t attributeKindCount = 0
#define BRENNIX_ATTRIBUTE_KIND(name, flags) +1
    BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
    ;

namespace attribute {

// One empty tag class per kind, named like it: GenericAttribute<attribute::Hitpoints>. Its
// constants are the kind's number and its flags.
#define BRENNIX_ATTRIBUTE_KIND(name, kindFlags) \
    struct name { \
        static constexpr AttributeKind kind = AttributeKind::name; \
        static constexpr std::uint16_t flags = kindFlags; \
    };
BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND

// The kind's name ("HitpointsMax").
const std::string& getName(AttributeKind kind);
std::uint16_t getFlags(AttributeKind kind);
inline bool hasFlag(AttributeKind kind, std::uint16_t flag) { return (getFlags(kind) & flag) != 0; }
// The kind an attribute effect element names ("hitpointsMax"), or false for a name that no
// effect may carry (a wrong case, BuildScore and the other two without a key, anything else).
bool findEffectKind(const std::string& elementName, AttributeKind& kind);

// Calls the function with the tag of the kind (attribute::Damage{} for AttributeKind::Damage),
// for code that chooses a kind at run time and then works with the kind's own classes.
template <typename Function>
decltype(auto) visit(AttributeKind kind, Function&& function)
{
    switch (kind) {
#define BRENNIX_ATTRIBUTE_KIND(name, flags) \
    case AttributeKind::name: \
        return function(name{});
        BRENNIX_ATTRIBUTE_KINDS
#undef BRENNIX_ATTRIBUTE_KIND
    }
    return function(Accuracy{});
}

} // namespace attribute

} // namespace brennix::world

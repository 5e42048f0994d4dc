#pragma once

namespace brennix::world {

class Attributable;
class ModifierParameters;
class World;

// What can be bought, produced or kept: its costs and running costs per resource. Each getter
// evaluates one attribute on base 0 through the attributable the payable names, then applies the
// game's set-up: costs are scaled by the pace and the resource-cost choice, upkeep by the
// resource-upkeep choice, and a resource getter answers the yield less its upkeep (the upkeep
// getter called through the virtual table, so overriders are heard).
class Payable {
public:
    explicit Payable(World& world) : payableWorld(world) {}
    Payable(const Payable&) = default;
    Payable& operator=(const Payable&) = delete;
    virtual ~Payable() = default;

    virtual double getBiomass(const ModifierParameters& parameters) const;
    virtual double getBiomassCost(const ModifierParameters& parameters) const;
    virtual double getBiomassUpkeep(const ModifierParameters& parameters) const;
    virtual double getEnergy(const ModifierParameters& parameters) const;
    virtual double getEnergyCost(const ModifierParameters& parameters) const;
    virtual double getEnergyUpkeep(const ModifierParameters& parameters) const;
    virtual double getFood(const ModifierParameters& parameters) const;
    virtual double getFoodCost(const ModifierParameters& parameters) const;
    virtual double getFoodUpkeep(const ModifierParameters& parameters) const;
    virtual double getInfluence(const ModifierParameters& parameters) const;
    virtual double getInfluenceCost(const ModifierParameters& parameters) const;
    virtual double getInfluenceUpkeep(const ModifierParameters& parameters) const;
    virtual double getLoyalty(const ModifierParameters& parameters) const;
    virtual double getLoyaltyUpkeep(const ModifierParameters& parameters) const;
    virtual double getOre(const ModifierParameters& parameters) const;
    virtual double getOreCost(const ModifierParameters& parameters) const;
    virtual double getOreUpkeep(const ModifierParameters& parameters) const;
    // The plain value: population is no resource the set-up scales.
    virtual double getPopulationCost(const ModifierParameters& parameters) const;
    virtual double getProductionCost(const ModifierParameters& parameters) const;
    virtual double getRequisitions(const ModifierParameters& parameters) const;
    virtual double getRequisitionsCost(const ModifierParameters& parameters) const;
    virtual double getRequisitionsUpkeep(const ModifierParameters& parameters) const;

    // Whose modifiers the getters evaluate.
    virtual const Attributable& getAttributable(const ModifierParameters& parameters) const = 0;

    // The active Pace, ResourceCost and ResourceUpkeep modifiers of the world's set-up.
    static double getCostFactor(const World& world);
    static double getUpkeepFactor(const World& world);

protected:
    World& getPayableWorld() const { return payableWorld; }

private:
    World& payableWorld;
};

} // namespace brennix::world

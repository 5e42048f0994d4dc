#pragma once

#include "Brennix/World/Type/Attribute/Attributable.h"
#include "Brennix/World/Type/Payable.h"
#include "Brennix/World/Type/Resource.h"

#include <cstdint>
#include <memory>

namespace brennix::world {

class Modifiers;

// A data type that is built or produced and so has costs: its "modifiers" carry its cost and
// production figures as attribute effects. The base of actor, item and feature types.
class BuildableResource : public Resource, public Attributable, public Payable {
public:
    BuildableResource(World& world, const std::string& name, const std::filesystem::path& path);
    ~BuildableResource() override;

    void deserializeNode(const Node& node) override;

    // The modifiers that act on the type's attributes before its own (unit and city types give
    // their registry's default modifiers); none here.
    virtual const Attributable* getDefaultModifiers() const;

    // First the default modifiers, then the type's own; with a source player also the
    // modifiers of the type's trait entries whose required upgrades the player meets.
    void modify(Attribute& attribute, const ModifierParameters& parameters) const override;
    using Attributable::modify;
    // The default modifiers and the type's own, without the trait entries: what cities,
    // features and units fold in from their type.
    void modifyAttribute(Attribute& attribute, const ModifierParameters& parameters) const;

    const Attributable& getAttributable(const ModifierParameters& parameters) const override;

    // ProductionCost, scaled by the game's pace and resource-cost choices, with the default
    // parameters.
    using Payable::getProductionCost;
    double getProductionCost() const;
    // InfluenceCost, scaled the same way.
    using Payable::getInfluenceCost;
    double getInfluenceCost() const;
    // What building the type costs: its production cost, where the type is built at all.
    virtual double getBuildCost() const { return getProductionCost(); }
    // Production points a type receives per turn while it is built.
    virtual double getBuildRate() const { return 6.0; }
    // Whole turns to build: the cost over the rate, rounded up; 0 where nothing is built per turn.
    std::int64_t getBuildTurns() const;

    const Modifiers& getModifiers() const { return *modifiers; }

protected:
    std::unique_ptr<Modifiers> modifiers;
};

} // namespace brennix::world

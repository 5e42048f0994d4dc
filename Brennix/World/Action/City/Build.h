#pragma once

#include "Brennix/World/Action/City/BuildingGroupAction.h"

#include <cstdint>

namespace brennix::world {
class BuildableResource;
class Hintable;
} // namespace brennix::world

namespace brennix::world::action {

// A group's order that makes one thing: a building, a feature, a unit or one more use of a
// player's action. It takes its name, flavour and costs from the thing made and raises the
// production-completed notification when it ends.
class Build : public BuildingGroupAction {
public:
    explicit Build(World& world);

    // What the order makes, for its texts.
    virtual const Hintable& getBuildable() const = 0;
    // The data type made, whose costs the order has; none when the order has costs of its own.
    virtual const BuildableResource* findBuildableType() const { return nullptr; }

    bool isProduction() const override { return true; }
    // One turn's production at the group's rate.
    void advanceProduction() override;
    // The group's production per turn.
    double getProductionPerTurn() const override;
    // Whole turns left, at least 1: with an empty queue the order would start next with the
    // group's carried-over progress, so that counts; 99 while the group produces nothing.
    std::int32_t getProductionTurns(const ModifierParameters& parameters) const;

    // The type's costs when the order makes a type, else the action's own.
    double getBiomassCost(const ModifierParameters& parameters) const override;
    double getEnergyCost(const ModifierParameters& parameters) const override;
    double getFoodCost(const ModifierParameters& parameters) const override;
    double getInfluenceCost(const ModifierParameters& parameters) const override;
    double getOreCost(const ModifierParameters& parameters) const override;
    double getProductionCost(const ModifierParameters& parameters) const override;
    double getRequisitionsCost(const ModifierParameters& parameters) const override;

    // The action's text used as a pattern for the name of what is made; a pattern that does not
    // format is shown as it is.
    std::string getName() const override;
    std::string getFlavor() const override;

    // The production-completed notification for the group, naming what was made. The kinds call
    // it from their own end after their work.
    void end() override;

protected:
    // Puts the produced type on the required upgrade's list of what it unlocks.
    void registerUnlock(const BuildableResource& type) const;
};

} // namespace brennix::world::action

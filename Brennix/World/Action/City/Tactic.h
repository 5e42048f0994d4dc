#pragma once

#include "Brennix/World/Type/Action.h"

#include <memory>
#include <string>

namespace brennix::world::action {

// An action of a player or a city whose whole effect is its modifier lists: begun, it applies
// them once to the actor, the player, the player's cities, units and their weapons; a passive
// one keeps them in force while it is enabled, usable and unlocked and withdraws exactly the
// traits it made otherwise. Previews and replicas never put or take its traits.
class Tactic : public Action {
public:
    struct Data {
        Data();
        ~Data();

        std::unique_ptr<Modifiers> actorModifiers;
        std::unique_ptr<Modifiers> cityModifiers;
        std::unique_ptr<Modifiers> playerModifiers;
        // Never applied: what the computer players weigh the tactic by.
        std::unique_ptr<Modifiers> strategyModifiers;
        std::unique_ptr<Modifiers> unitModifiers;
        std::unique_ptr<Modifiers> weaponModifiers;
    };

    explicit Tactic(World& world);
    // Shares the lists.
    Tactic(const Tactic& other);
    ~Tactic() override;

    // The six lists by their keys (a key given twice adds to its list); the rest to the
    // action's reader.
    void deserializeNode(const Node& node) override;

    const Data& getTacticData() const { return *tacticData; }

    // Actor, player, cities, then each unit and its weapons, each with its own conditions.
    void apply();

    // A passive tactic goes into force, on an authoritative live world outside previews.
    void applyUnitModifiers() override;
    void reapplyModifiers() override;
    // Takes exactly the traits the tactic created off every holder.
    void removeUnitModifiers() override;
    void setEnabled(bool next) override;
    // Applies the lists and tells the player's listeners.
    void begin() override;
    // A tactic does all its work as it begins: its order is an instant one whatever the
    // definition says, so that the next update pass ends it (its cooldown and charges, its end
    // announced, the tiles its lists touched given back) and the actor's next order can begin.
    double getDurationInSeconds() const override;
    // No list may reach a busy actor, player, city or a unit on a blocked tile.
    bool canBegin(const Tile* target) const override;
    // The definition's conditions about the actor's player.
    bool areConditionsMet() const override;
    // The strategy's best weighted gain of the strategy list; never below 0.
    double getScore(const Tile* target) const override;
    // One candidate without a target; a passive tactic is in force by itself and never ordered.
    void addOrders(ai::OrderAgent& agent) override;
    // The property lines of every applied list.
    std::string getProperties() const override;

    virtual bool isCanticle() const { return false; }
    virtual bool isPraxival() const { return false; }

protected:
    // Authoritative, live, no preview open, passive.
    bool mayChangeStandingModifiers() const;

private:
    std::shared_ptr<Data> tacticData;
};

} // namespace brennix::world::action

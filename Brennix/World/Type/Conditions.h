#pragma once

#include "Brennix/World/Type/Condition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brennix::world {

class ConditionParameters;

// A group of conditions: its children in the order read and how they combine. "All" holds when
// no child fails (an empty group always holds), "Any" when some child holds (an empty group
// never does); the children after the deciding one are not asked.
//
// This class is the root group of every tree: it reads "match" and one child per subject kind
// ("tile", "unit", "player", ...) and asks its children about the subject unchanged. The groups
// of each subject kind derive from it, read their own keys and convert the subjects they can
// relate to their own (a unit's tile, a building's player) before asking their children.
// The types, the map and the units hold such trees, so the root is declared here; the conditions'
// folder defines it (Condition/Conditions.cpp), as its reading makes every kind of condition.
class Conditions : public Condition {
public:
    enum class Match : std::uint32_t { All = 0, Any = 1 };

    explicit Conditions(World& world);
    ~Conditions() override;

    void deserializeNode(const Node& node) override;

    bool matchesAction(const ActionConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesCity(const CityConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesQuests(const PlayerQuests& quests) const override;
    bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const override;
    bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const override;

    // Asks the tree about the subject of the parameters.
    bool matches(const ConditionParameters& parameters, const Player* askingPlayer) const;

    // Exactly "All" or "Any".
    void setMatch(const std::string& text);
    Match getMatch() const { return match; }
    const std::vector<std::unique_ptr<Condition>>& getChildren() const { return children; }

protected:
    // Reads the child first and appends it only when that succeeded.
    void addChild(std::unique_ptr<Condition> child, const Node& node);
    template <typename Child>
    void addNew(const Node& node)
    {
        addChild(std::make_unique<Child>(getWorld()), node);
    }

    template <typename Test>
    bool evaluate(Test test) const
    {
        for (const std::unique_ptr<Condition>& child : children) {
            const bool result = test(*child);
            if (match == Match::All && !result) {
                return false;
            }
            if (match == Match::Any && result) {
                return true;
            }
        }
        return match == Match::All;
    }

private:
    std::vector<std::unique_ptr<Condition>> children;
    Match match = Match::All;
};

} // namespace brennix::world

#pragma once

#include "Ferun/Core/Serializable.h"

namespace brennix::world {

class ActionConditionParameters;
class BuildingConditionParameters;
class CityConditionParameters;
class EncounterConditionParameters;
class Player;
class PlayerConditionParameters;
class PlayerQuests;
class TileConditionParameters;
class UnitConditionParameters;
class WeaponConditionParameters;
class World;

// A node of a condition tree, read once from a definition and then only asked. Every match
// operation a node does not override answers false. Trees are never saved or sent: every
// machine reads them from the same definitions, so the packet forms do nothing.
class Condition : public ferun::core::Serializable {
public:
    explicit Condition(World& world) : world(world) {}
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    ~Condition() override = default;

    using ferun::core::Serializable::deserialize;
    void deserialize(ferun::core::Packet& packet) override;
    void serialize(ferun::core::Packet& packet) const override;

    virtual bool matchesAction(const ActionConditionParameters& parameters, const Player* askingPlayer) const;
    virtual bool matchesCity(const CityConditionParameters& parameters, const Player* askingPlayer) const;
    virtual bool matchesBuilding(const BuildingConditionParameters& parameters, const Player* askingPlayer) const;
    virtual bool matchesEncounter(const EncounterConditionParameters& parameters, const Player* askingPlayer) const;
    virtual bool matchesPlayer(const PlayerConditionParameters& parameters, const Player* askingPlayer) const;
    // The asking player's running and completed quests.
    virtual bool matchesQuests(const PlayerQuests& quests) const;
    virtual bool matchesTile(const TileConditionParameters& parameters, const Player* askingPlayer) const;
    virtual bool matchesUnit(const UnitConditionParameters& parameters, const Player* askingPlayer) const;
    virtual bool matchesWeapon(const WeaponConditionParameters& parameters, const Player* askingPlayer) const;

    World& getWorld() const { return world; }

private:
    World& world;
};

} // namespace brennix::world

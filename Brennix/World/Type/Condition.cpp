#include "Brennix/World/Type/Condition.h"

namespace brennix::world {

void Condition::deserialize(ferun::core::Packet&) {}

void Condition::serialize(ferun::core::Packet&) const {}

bool Condition::matchesAction(const ActionConditionParameters&, const Player*) const { return false; }

bool Condition::matchesCity(const CityConditionParameters&, const Player*) const { return false; }

bool Condition::matchesBuilding(const BuildingConditionParameters&, const Player*) const { return false; }

bool Condition::matchesEncounter(const EncounterConditionParameters&, const Player*) const { return false; }

bool Condition::matchesPlayer(const PlayerConditionParameters&, const Player*) const { return false; }

bool Condition::matchesQuests(const PlayerQuests&) const { return false; }

bool Condition::matchesTile(const TileConditionParameters&, const Player*) const { return false; }

bool Condition::matchesUnit(const UnitConditionParameters&, const Player*) const { return false; }

bool Condition::matchesWeapon(const WeaponConditionParameters&, const Player*) const { return false; }

} // namespace brennix::world

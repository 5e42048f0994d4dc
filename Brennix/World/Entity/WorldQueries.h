#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace ferun::core {
class Language;
class ThreadPool;
class Updatable;
class Version;
} // namespace ferun::core

namespace brennix::world {

class BuildingGroupManager;
class BuildingManager;
class BuildingTypeManager;
class CityManager;
class CityTypeManager;
class EffectFactory;
class FactionManager;
class FeatureManager;
class FeatureTypeManager;
class ItemManager;
class ItemTypeManager;
class NotificationFactory;
class NotificationManager;
class Pathfinder;
class Player;
class PlayerManager;
class TileManager;
class TraitManager;
class TraitTypeManager;
class UnitManager;
class UnitTypeManager;
class UpgradeManager;
class WeaponManager;
class WeaponTypeManager;
class World;
namespace action {
class ActionFactory;
class ActionManager;
class ActionTypeManager;
} // namespace action
namespace parameter {
class WorldParameters;
}

// What the folders below the world object ask of it as their rules run: its registries, factories
// and entity managers, its language, its flags, where its serializer is, the player this machine
// controls and its pathfinders and pools. Each answers as the world's member of the same name.
// The world object's folder defines these, as it stands above all who ask; a source below it
// includes this instead of the whole world, so a change of the world object rebuilds none of it.
ferun::core::Language& languageOf(const World& world);
parameter::WorldParameters& worldParametersOf(const World& world);
EffectFactory& effectFactoryOf(const World& world);
action::ActionFactory& actionFactoryOf(const World& world);
NotificationFactory& notificationFactoryOf(const World& world);

action::ActionTypeManager& actionTypeManagerOf(const World& world);
BuildingTypeManager& buildingTypeManagerOf(const World& world);
CityTypeManager& cityTypeManagerOf(const World& world);
FactionManager& factionManagerOf(const World& world);
FeatureTypeManager& featureTypeManagerOf(const World& world);
ItemTypeManager& itemTypeManagerOf(const World& world);
TraitTypeManager& traitTypeManagerOf(const World& world);
UnitTypeManager& unitTypeManagerOf(const World& world);
UpgradeManager& upgradeManagerOf(const World& world);
WeaponTypeManager& weaponTypeManagerOf(const World& world);

action::ActionManager& actionManagerOf(const World& world);
BuildingGroupManager& buildingGroupManagerOf(const World& world);
BuildingManager& buildingManagerOf(const World& world);
CityManager& cityManagerOf(const World& world);
FeatureManager& featureManagerOf(const World& world);
ItemManager& itemManagerOf(const World& world);
PlayerManager& playerManagerOf(const World& world);
TileManager& tileManagerOf(const World& world);
TraitManager& traitManagerOf(const World& world);
UnitManager& unitManagerOf(const World& world);
WeaponManager& weaponManagerOf(const World& world);
NotificationManager& notificationManagerOf(const World& world);

// A game is made or loaded and not cleared since.
bool isWorldLive(const World& world);
// A temporary scope is open: entities made now are previews.
bool isWorldTemporary(const World& world);
// This machine runs the rules.
bool isWorldAuthoritative(const World& world);
// Keeps a preview's object until the outermost temporary scope ends (any thread).
void parkTemporary(World& world, std::unique_ptr<ferun::core::Updatable> object);

// The serializer's pass (1 to 5) and the version of the data it reads or writes.
int serializerPassOf(const World& world);
const ferun::core::Version& serializerVersionOf(const World& world);

// The player this machine controls: "Entity does not exist." when there is none, or null.
Player& controlledPlayerOf(const World& world);
Player* findControlledPlayerOf(const World& world);

// The calling thread's pathfinder, all of them, and the pools of the map's parallel searches and
// of the resource computation (main thread).
Pathfinder& pathfinderOf(const World& world);
const std::vector<std::unique_ptr<Pathfinder>>& pathfindersOf(const World& world);
ferun::core::ThreadPool& threadPoolOf(World& world);
ferun::core::ThreadPool& resourcePoolOf(World& world, std::size_t index);

} // namespace brennix::world

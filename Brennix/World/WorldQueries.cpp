#include "Brennix/World/Entity/WorldQueries.h"
#include "Brennix/World/Map/Pathfinder.h"
#include "Brennix/World/World.h"
#include "Ferun/Core/Updatable.h"

namespace brennix::world {

ferun::core::Language& languageOf(const World& world) { return world.getLanguage(); }
parameter::WorldParameters& worldParametersOf(const World& world) { return world.getWorldParameters(); }
EffectFactory& effectFactoryOf(const World& world) { return world.getEffectFactory(); }
action::ActionFactory& actionFactoryOf(const World& world) { return world.getActionFactory(); }
NotificationFactory& notificationFactoryOf(const World& world) { return world.getNotificationFactory(); }

action::ActionTypeManager& actionTypeManagerOf(const World& world) { return world.getActionTypeManager(); }
BuildingTypeManager& buildingTypeManagerOf(const World& world) { return world.getBuildingTypeManager(); }
CityTypeManager& cityTypeManagerOf(const World& world) { return world.getCityTypeManager(); }
FactionManager& factionManagerOf(const World& world) { return world.getFactionManager(); }
FeatureTypeManager& featureTypeManagerOf(const World& world) { return world.getFeatureTypeManager(); }
ItemTypeManager& itemTypeManagerOf(const World& world) { return world.getItemTypeManager(); }
TraitTypeManager& traitTypeManagerOf(const World& world) { return world.getTraitTypeManager(); }
UnitTypeManager& unitTypeManagerOf(const World& world) { return world.getUnitTypeManager(); }
UpgradeManager& upgradeManagerOf(const World& world) { return world.getUpgradeManager(); }
WeaponTypeManager& weaponTypeManagerOf(const World& world) { return world.getWeaponTypeManager(); }

action::ActionManager& actionManagerOf(const World& world) { return world.getActionManager(); }
BuildingGroupManager& buildingGroupManagerOf(const World& world) { return world.getBuildingGroupManager(); }
BuildingManager& buildingManagerOf(const World& world) { return world.getBuildingManager(); }
CityManager& cityManagerOf(const World& world) { return world.getCityManager(); }
FeatureManager& featureManagerOf(const World& world) { return world.getFeatureManager(); }
ItemManager& itemManagerOf(const World& world) { return world.getItemManager(); }
PlayerManager& playerManagerOf(const World& world) { return world.getPlayerManager(); }
TileManager& tileManagerOf(const World& world) { return world.getTileManager(); }
TraitManager& traitManagerOf(const World& world) { return world.getTraitManager(); }
UnitManager& unitManagerOf(const World& world) { return world.getUnitManager(); }
WeaponManager& weaponManagerOf(const World& world) { return world.getWeaponManager(); }
NotificationManager& notificationManagerOf(const World& world) { return world.getNotificationManager(); }

bool isWorldLive(const World& world) { return world.isLive(); }
bool isWorldTemporary(const World& world) { return world.isTemporary(); }
bool isWorldAuthoritative(const World& world) { return world.isAuthoritative(); }
void parkTemporary(World& world, std::unique_ptr<ferun::core::Updatable> object)
{
    world.parkTemporary(std::move(object));
}

int serializerPassOf(const World& world) { return world.getSerializerPass(); }
const ferun::core::Version& serializerVersionOf(const World& world) { return world.getSerializerVersion(); }

Player& controlledPlayerOf(const World& world) { return world.getControlledPlayer(); }
Player* findControlledPlayerOf(const World& world) { return world.findControlledPlayer(); }

Pathfinder& pathfinderOf(const World& world) { return world.getPathfinder(); }
const std::vector<std::unique_ptr<Pathfinder>>& pathfindersOf(const World& world) { return world.getPathfinders(); }
ferun::core::ThreadPool& threadPoolOf(World& world) { return world.getThreadPool(); }
ferun::core::ThreadPool& resourcePoolOf(World& world, std::size_t index) { return world.getResourcePool(index); }

} // namespace brennix::world

#include "Brennix/World/EntityMessage.h"

#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/BuildingGroupManager.h"
#include "Brennix/World/BuildingManager.h"
#include "Brennix/World/CityManager.h"
#include "Brennix/World/FeatureManager.h"
#include "Brennix/World/ItemManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Quest/QuestManager.h"
#include "Brennix/World/TileManager.h"
#include "Brennix/World/TraitManager.h"
#include "Brennix/World/Unit.h"
#include "Brennix/World/UnitManager.h"
#include "Brennix/World/World.h"

namespace brennix::world {

template <>
ferun::core::EntityManager<action::Action>& getEntityManager<action::Action>(World& world)
{
    return world.getActionManager();
}

template <>
ferun::core::EntityManager<Building>& getEntityManager<Building>(World& world)
{
    return world.getBuildingManager();
}

template <>
ferun::core::EntityManager<BuildingGroup>& getEntityManager<BuildingGroup>(World& world)
{
    return world.getBuildingGroupManager();
}

template <>
ferun::core::EntityManager<City>& getEntityManager<City>(World& world)
{
    return world.getCityManager();
}

template <>
ferun::core::EntityManager<Feature>& getEntityManager<Feature>(World& world)
{
    return world.getFeatureManager();
}

template <>
ferun::core::EntityManager<Item>& getEntityManager<Item>(World& world)
{
    return world.getItemManager();
}

template <>
ferun::core::EntityManager<Player>& getEntityManager<Player>(World& world)
{
    return world.getPlayerManager();
}

template <>
ferun::core::EntityManager<quest::Quest>& getEntityManager<quest::Quest>(World& world)
{
    return world.getQuestManager();
}

template <>
ferun::core::EntityManager<Tile>& getEntityManager<Tile>(World& world)
{
    return world.getTileManager();
}

template <>
ferun::core::EntityManager<Trait>& getEntityManager<Trait>(World& world)
{
    return world.getTraitManager();
}

template <>
ferun::core::EntityManager<Unit>& getEntityManager<Unit>(World& world)
{
    return world.getUnitManager();
}

template <>
std::unique_ptr<Unit> makeEmptyEntity<Unit>(World& world)
{
    return std::make_unique<Unit>(world, nullptr, nullptr);
}

template <>
std::unique_ptr<action::Action> makeEmptyEntity<action::Action>(World&)
{
    return nullptr;
}

bool isAuthoritativeWorld(const World& world) { return world.isAuthoritative(); }

int getSerializerPass(const World& world) { return world.getSerializerPass(); }

void setSerializerPass(World& world, int pass) { world.setSerializerState(pass, world.getSerializerVersion()); }

} // namespace brennix::world

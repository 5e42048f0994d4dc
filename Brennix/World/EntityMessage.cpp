#include "Brennix/World/Entity/EntityMessage.h"

#include "Brennix/World/Action/ActionManager.h"
#include "Brennix/World/Action/ActionTypeManager.h"
#include "Brennix/World/City/BuildingGroupManager.h"
#include "Brennix/World/City/BuildingManager.h"
#include "Brennix/World/City/CityManager.h"
#include "Brennix/World/Map/FeatureManager.h"
#include "Brennix/World/Unit/ItemManager.h"
#include "Brennix/World/PlayerManager.h"
#include "Brennix/World/Map/TileManager.h"
#include "Brennix/World/Unit/TraitManager.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Unit/UnitManager.h"
#include "Brennix/World/Unit/WeaponManager.h"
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
ferun::core::EntityManager<Weapon>& getEntityManager<Weapon>(World& world)
{
    return world.getWeaponManager();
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

template <>
std::string getPrototypeName<action::Action>(const action::Action& entity)
{
    return entity.getRegisteredName();
}

template <>
std::unique_ptr<action::Action> makeFromPrototype<action::Action>(World& world, const std::string& name)
{
    const action::Action* prototype = findPrototype(world.getActionTypeManager(), name);
    return prototype != nullptr ? prototype->clone() : nullptr;
}

bool isAuthoritativeWorld(const World& world) { return world.isAuthoritative(); }

int getSerializerPass(const World& world) { return world.getSerializerPass(); }

void setSerializerPass(World& world, int pass) { world.setSerializerState(pass, world.getSerializerVersion()); }

} // namespace brennix::world

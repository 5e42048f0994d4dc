#include "Brennix/World/Action/Unit/SummonUnitAbility.h"

#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Brennix/World/Type/Unit/UnitTypeManager.h"
#include "Brennix/World/Entity/WorldQueries.h"
#include "Ferun/Core/Exception.h"

namespace brennix::world::action {

SummonUnitAbility::SummonUnitAbility(World& world, const std::string& unitTypeName)
    : GenericUnitAbility(world), unitType(unitTypeManagerOf(world).find(unitTypeName))
{
    data->costScalesWithPace = true;
}

const UnitType& SummonUnitAbility::getUnitType() const
{
    FERUN_ASSERT(unitType);
    return *unitType;
}

SporeMine::SporeMine(World& world) : SummonUnitAbility(world, "Morvrins/SporeMine") {}

void SporeMine::begin()
{
    SummonUnitAbility::begin();
    attackWithOnly(getUnit(), "SporeMineLauncher");
}

void SporeMine::end()
{
    SummonUnitAbility::end();
    getUnit().clearAttackWeapons();
}

} // namespace brennix::world::action

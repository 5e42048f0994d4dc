#include "Brennix/Scene/Unit/StructureUnit.h"

#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/StructureUnitModel.h"
#include "Brennix/World/Unit/Unit.h"

namespace brennix::scene::unit {

StructureUnit::StructureUnit(UnitScene& scene, world::Unit& unit, const world::StructureUnitModel& model)
    : Unit(scene, unit, model)
{
    if (model.getGroundMaterial().empty() || scene.isBuildingPortrait()) {
        return;
    }
    groundDecal = scene.createGroundDecal(model.getGroundMaterial(), unit.getTile().getPosition(), model.getScale().x);
    if (groundDecal) {
        add(*groundDecal);
        groundDecal->updateTransformation();
    }
}

StructureUnit::~StructureUnit() { groundDecal.reset(); }

} // namespace brennix::scene::unit

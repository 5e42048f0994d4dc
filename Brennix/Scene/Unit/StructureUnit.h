#pragma once

#include "Brennix/Scene/Unit/Unit.h"

#include <memory>

namespace ferun::scene {
class Component;
}
namespace brennix::world {
class StructureUnitModel;
}

namespace brennix::scene::unit {

// A member of a unit that stands like a building (a fortification, a gate): it lays a patch of
// ground, drawn with its model's ground material, under its tile. The portrait shows it alone,
// without the ground.
class StructureUnit : public Unit {
public:
    StructureUnit(UnitScene& scene, world::Unit& unit, const world::StructureUnitModel& model);
    ~StructureUnit() override;

    ferun::scene::Component* getGroundDecal() const { return groundDecal.get(); }

private:
    std::unique_ptr<ferun::scene::Component> groundDecal;
};

} // namespace brennix::scene::unit

#pragma once

#include "Brennix/World/Model/UnitModelFactory.h"

#include <memory>

namespace brennix::world {
class Unit;
}

namespace brennix::scene::unit {

class Unit;
class UnitScene;

// Builds the scene member of a world unit from the kind of its type's model: the unit's model
// visits the factory, which leaves the member in its result for the caller to take.
class UnitFactory : public world::UnitModelFactory {
public:
    explicit UnitFactory(UnitScene& scene) : scene(scene) {}
    ~UnitFactory() override;

    void create(const world::LumveyGateModel& model) override;
    void create(const world::UnitModel& model) override;
    void create(const world::StructureUnitModel& model) override;

    // Sets the object, lets the type's model visit (asserts "model" for a type without one) and
    // hands over the result.
    std::unique_ptr<Unit> build(const world::Unit& unit);

    // Asserts "object".
    const world::Unit& getObject() const;
    void setObject(const world::Unit* next) { object = next; }
    std::unique_ptr<Unit> takeResult();

private:
    std::unique_ptr<Unit> result;
    const world::Unit* object = nullptr;
    UnitScene& scene;
};

} // namespace brennix::scene::unit

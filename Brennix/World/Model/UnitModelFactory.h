#pragma once

#include "Brennix/World/Model/ModelFactory.h"
#include "Ferun/Core/Serializable.h"

#include <memory>

namespace brennix::world {

class LumveyGateModel;
class StructureUnitModel;
class UnitModel;

// The scene's builder of unit visuals, one operation per unit model kind; and the reader that
// makes a unit model from the element that names its kind.
class UnitModelFactory : public ModelFactory {
public:
    virtual void create(const LumveyGateModel& model) = 0;
    virtual void create(const UnitModel& model) = 0;
    virtual void create(const StructureUnitModel& model) = 0;

    // "unit", "structureUnit" or "lumveyGate", read from the element; the model must name a
    // bone for explosions or for blood.
    static std::unique_ptr<UnitModel> create(const ferun::core::Serializable::Node& node);
};

} // namespace brennix::world

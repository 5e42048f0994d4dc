#include "Brennix/Scene/Unit/UnitFactory.h"

#include "Brennix/Scene/Unit/LumveyGate.h"
#include "Brennix/Scene/Unit/StructureUnit.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Brennix/World/Model/LumveyGateModel.h"
#include "Brennix/World/Model/StructureUnitModel.h"
#include "Brennix/World/Unit/Unit.h"
#include "Brennix/World/Model/UnitModel.h"
#include "Brennix/World/Type/Unit/UnitType.h"
#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Logger.h"
#include "Brennix/World/Model/GenericModel.h"

#include <mutex>
#include <set>
#include <string>

namespace brennix::scene::unit {

UnitFactory::~UnitFactory() = default;

const world::Unit& UnitFactory::getObject() const
{
    FERUN_ASSERT(object);
    return *object;
}

// Structures stand on a patch of ground of their own; gates are structures.
void UnitFactory::create(const world::LumveyGateModel& model)
{
    result = std::make_unique<LumveyGate>(scene, const_cast<world::Unit&>(getObject()), model);
}

void UnitFactory::create(const world::StructureUnitModel& model)
{
    result = std::make_unique<StructureUnit>(scene, const_cast<world::Unit&>(getObject()), model);
}

void UnitFactory::create(const world::UnitModel& model)
{
    const world::Unit& unit = getObject();
    // The member changes nothing of the world unit; it keeps a reference for its states.
    result = std::make_unique<Unit>(scene, const_cast<world::Unit&>(unit), model);
}

std::unique_ptr<Unit> UnitFactory::takeResult()
{
    return std::move(result);
}

std::unique_ptr<Unit> UnitFactory::build(const world::Unit& unit)
{
    object = &unit;
    const world::UnitModel* model = unit.getType().findModel();
    if (model == nullptr) {
        // A type without a look (a mod's, or one not drawn yet) shows as the default model, whose
        // mesh is the mesh manager's fallback, after one warning for the type.
        static const world::GenericModel<world::UnitModel, world::UnitModelFactory> fallback;
        static std::mutex warnedMutex;
        static std::set<std::string> warned;
        {
            const std::lock_guard<std::mutex> lock(warnedMutex);
            if (warned.insert(unit.getType().getName()).second) {
                FERUN_LOG_WARNING("Unit type \"" + unit.getType().getName() + "\" has no model. Using the default model.");
            }
        }
        model = &fallback;
    }
    model->accept(*this);
    object = nullptr;
    return takeResult();
}

} // namespace brennix::scene::unit

#include "Ferun/Scene/Factory.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/AnimatedModelOccluder.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleModelOccluder.h"

namespace ferun::scene {

std::unique_ptr<ferun::video::Renderable> Factory::createRenderableProxy(SimpleModel& model, const std::string& name)
{
    if (name == "SimpleModelOccluder") {
        return std::make_unique<SimpleModelOccluder>(model);
    }
    FERUN_LOG_WARNING("Invalid renderable proxy \"" + name + "\" for simple model.");
    return nullptr;
}

std::unique_ptr<ferun::video::Renderable> Factory::createRenderableProxy(AnimatedModel& model, const std::string& name)
{
    if (name == "AnimatedModelOccluder") {
        return std::make_unique<AnimatedModelOccluder>(model);
    }
    FERUN_LOG_WARNING("Invalid renderable proxy \"" + name + "\" for animated model.");
    return nullptr;
}

} // namespace ferun::scene

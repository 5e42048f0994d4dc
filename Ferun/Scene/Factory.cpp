#include "Ferun/Scene/Factory.h"

#include "Ferun/Core/Logger.h"
#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/AnimatedModelOccluder.h"
#include "Ferun/Scene/AttractionParticleAffector.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/ColorParticleAffector.h"
#include "Ferun/Scene/GravityParticleAffector.h"
#include "Ferun/Scene/RotationParticleAffector.h"
#include "Ferun/Scene/ScaleParticleAffector.h"
#include "Ferun/Scene/SimpleModel.h"
#include "Ferun/Scene/SimpleModelOccluder.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Scene/TranslationParticleAffector.h"

namespace ferun::scene {

std::unique_ptr<ParticleAffector> Factory::createParticleAffector(const std::string& name)
{
    if (name == "attractionAffector") {
        return std::make_unique<AttractionParticleAffector>();
    }
    if (name == "colorAffector") {
        return std::make_unique<ColorParticleAffector>();
    }
    if (name == "gravityAffector") {
        return std::make_unique<GravityParticleAffector>();
    }
    if (name == "rotationAffector") {
        return std::make_unique<RotationParticleAffector>();
    }
    if (name == "scaleAffector") {
        return std::make_unique<ScaleParticleAffector>();
    }
    if (name == "translationAffector") {
        return std::make_unique<TranslationParticleAffector>();
    }
    return nullptr;
}

std::unique_ptr<ParticleEmitter> Factory::createParticleEmitter(const std::string& name)
{
    if (name == "boxEmitter") {
        return std::make_unique<BoxParticleEmitter>(scene);
    }
    if (name == "sphereEmitter") {
        return std::make_unique<SphereParticleEmitter>(scene);
    }
    return nullptr;
}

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

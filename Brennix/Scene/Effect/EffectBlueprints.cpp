#include "Brennix/Scene/Effect/EffectBlueprints.h"

#include "Ferun/Core/Blueprint.h"
#include "Ferun/Core/BlueprintManager.h"
#include "Ferun/Core/Logger.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/Scene.h"

#include <mutex>
#include <random>
#include <set>

namespace brennix::scene::effect {

ferun::core::Blueprint* EffectBlueprints::find(ferun::scene::Scene& scene, const std::string& name)
{
    ferun::core::Blueprint* blueprint = scene.getBlueprintManager().find(name);
    if (blueprint == nullptr) {
        static std::mutex warnedMutex;
        static std::set<std::string> warned;
        const std::lock_guard<std::mutex> lock(warnedMutex);
        if (warned.insert(name).second) {
            FERUN_LOG_WARNING("Effect blueprint \"" + name + "\" does not exist. The effect is not shown.");
        }
    }
    return blueprint;
}

bool EffectBlueprints::apply(ferun::scene::Scene& scene, ferun::core::Blueprintable& object, const std::string& name)
{
    ferun::core::Blueprint* blueprint = find(scene, name);
    if (blueprint == nullptr) {
        return false;
    }
    object.applyBlueprint(*blueprint);
    return true;
}

void EffectBlueprints::runWithFrames(ferun::scene::Scene& scene, ferun::scene::Component& system)
{
    if (system.getUpdateQueues().empty()) {
        system.addUpdateQueue(scene.getUpdateQueueManager().get("Parallel3"));
    }
}

ferun::core::MersenneTwister EffectBlueprints::makeEngine()
{
    std::random_device device;
    return ferun::core::MersenneTwister(device());
}

} // namespace brennix::scene::effect

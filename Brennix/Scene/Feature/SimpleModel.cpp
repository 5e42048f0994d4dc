#include "Brennix/Scene/Feature/SimpleModel.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/Flow.h"
#include "Brennix/Scene/Feature/GroundDecal.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/SimpleModel.h"
#include "Brennix/World/Type/Map/FeatureType.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

namespace brennix::scene::feature {

SimpleModel::SimpleModel(Scene& scene, const world::Feature& feature, const world::SimpleModel& model)
    : GenericFeature<FlowingModel>(scene, feature)
{
    FeatureManager& manager = scene.getFeatureManager();
    if (model.isFlow()) {
        setFlow(std::make_unique<Flow>(5.0f, manager.drawReal(0.0f, 5.0f)));
        addRenderQueue("IndividualFlowFeatures", nullptr);
        addUpdateQueue(scene.getUpdateQueueManager().get("Parallel0"));
    } else {
        addRenderQueue("IndividualFeatures", nullptr);
    }
    setMesh(&manager.getMesh(model.getMesh()));
    setMaterial(manager.getMaterial(model.getMaterial()));
    addRenderQueue("SimpleModelOccluders", manager.makeOccluder(*this));
    const ferun::core::Vector& centre = feature.getTile().getPosition();
    setPosition(scene.getGround().getSmoothedPosition(centre, ferun::core::Vector(1, 0, 0, 0), 64));
    setScale(model.getScale());
    updateLocalTransformation();
    if (!model.getGroundMaterial().empty()) {
        groundDecal = std::make_unique<GroundDecal>(scene, manager.getMaterial(model.getGroundMaterial()), centre,
                                                    model.getScale().x, model.isGroundFlow());
        add(*groundDecal);
    }
    if (!model.getExplorationEffectBlueprint().empty() && feature.getType().isExplorable()) {
        explorationEffect = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
        add(*explorationEffect);
        if (ferun::core::Blueprint* blueprint = manager.findBlueprint(model.getExplorationEffectBlueprint())) {
            explorationEffect->setBlueprint(blueprint);
        }
        explorationEffect->setVisible(!feature.isExplored());
    }
}

SimpleModel::~SimpleModel()
{
    explorationEffect.reset();
    groundDecal.reset();
}

void SimpleModel::refresh()
{
    if (explorationEffect) {
        explorationEffect->setVisible(!worldFeature.isExplored());
    }
}

} // namespace brennix::scene::feature

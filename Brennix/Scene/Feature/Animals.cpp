#include "Brennix/Scene/Feature/Animals.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/GroundDecal.h"
#include "Brennix/Scene/Feature/ModelElement.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/AnimalsModel.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/AnimatedModelOccluder.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::feature {

Animals::Model::Model(Scene& scene, Animals& animals)
    : ferun::scene::AnimatedModel(&scene), animals(animals), idleTimer(scene.getFeatureManager().drawReal(0.0, 10.0))
{
}

void Animals::Model::update(double frameTime)
{
    setBonesFromAnimation(frameTime);
    idleTimer -= frameTime;
    if (!getAnimationQueue().empty()) {
        return;
    }
    std::int32_t variant = 0;
    if (idleTimer <= 0) {
        FeatureManager& manager = animals.gameScene.getFeatureManager();
        variant = manager.drawInteger(1, 2);
        idleTimer = manager.drawReal(0.0, 10.0);
    }
    ferun::video::Animation& idle = getVideo().getAnimationManager().get("Features/DrolIdle" + std::to_string(variant), true);
    addAnimation(&idle, ferun::scene::AnimationMode::ONCE, 1.0);
}

Animals::Animals(Scene& scene, const world::Feature& feature, const world::AnimalsModel& model)
    : GenericFeature<ferun::scene::Container>(scene, feature), worldModel(model)
{
    FeatureManager& manager = scene.getFeatureManager();
    if (!model.getGroundMaterial().empty()) {
        decal = std::make_unique<GroundDecal>(scene, manager.getMaterial(model.getGroundMaterial()),
                                              feature.getTile().getPosition(), model.getScale().x, model.isGroundFlow());
        add(*decal);
    }
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint(model.getBlueprint())) {
        applying = true;
        applyBlueprint(*blueprint);
        applying = false;
    }
}

Animals::~Animals()
{
    animals.clear();
    decal.reset();
}

void Animals::deserializeNode(const Node& node)
{
    if (node.first != "model" || !applying) {
        return;
    }
    const ModelElement element = ModelElement::read(node, false);
    FeatureManager& manager = gameScene.getFeatureManager();
    auto animal = std::make_unique<Model>(gameScene, *this);
    const ferun::core::Vector& centre = getWorldTile().getPosition();
    animal->setAbsoluteCoordinates(true);
    animal->setPosition(gameScene.getGround().getSmoothedPosition(
        ferun::core::Vector(centre.x + element.position.x, centre.y + element.position.y, 0, 1), ferun::core::Vector(1, 0, 0, 0),
        16));
    animal->setRotation(ferun::scene::Component::getRotationMatrix(element.rotation));
    animal->setScale(element.scale);
    animal->setMesh(&manager.getMesh(worldModel.getMesh()));
    animal->resetBones();
    animal->setMaterial(manager.getMaterial(worldModel.getMaterial()));
    animal->addRenderQueue("Units", nullptr);
    animal->addRenderQueue("AnimatedModelOccluders", std::make_unique<ferun::scene::AnimatedModelOccluder>(*animal));
    animal->addUpdateQueue(gameScene.getUpdateQueueManager().get("Parallel0"));
    add(*animal);
    animals.push_back(std::move(animal));
}

} // namespace brennix::scene::feature

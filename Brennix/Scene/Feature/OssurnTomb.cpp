#include "Brennix/Scene/Feature/OssurnTomb.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/GroundDecal.h"
#include "Brennix/Scene/Feature/ModelElement.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/OssurnTombModel.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Scene/BoxParticleEmitter.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

namespace brennix::scene::feature {

OssurnTomb::OssurnTomb(Scene& scene, const world::Feature& feature, const world::OssurnTombModel& model)
    : GenericFeature<ferun::scene::Container>(scene, feature), worldModel(model)
{
    FeatureManager& manager = scene.getFeatureManager();
    effect = std::make_unique<ferun::scene::SimpleParticleSystem>(&scene);
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint(model.getEffectBlueprint())) {
        effect->setBlueprint(blueprint);
    }
    add(*effect);
    if (!model.getGroundMaterial().empty()) {
        groundDecal = std::make_unique<GroundDecal>(scene, manager.getMaterial(model.getGroundMaterial()),
                                                    feature.getTile().getPosition(), model.getScale().x, model.isGroundFlow());
        add(*groundDecal);
    }
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint(model.getBlueprint())) {
        applying = true;
        applyBlueprint(*blueprint);
        applying = false;
    }
}

OssurnTomb::~OssurnTomb()
{
    effect.reset();
    groundDecal.reset();
}

void OssurnTomb::deserializeNode(const Node& node)
{
    if (node.first != "model" || !applying) {
        return;
    }
    const ModelElement element = ModelElement::read(node, false);
    FeatureManager& manager = gameScene.getFeatureManager();
    ferun::core::Blueprint* blueprint = manager.findBlueprint(worldModel.getEffectBlueprint() + "Emitter");
    auto emitter = std::make_unique<ferun::scene::BoxParticleEmitter>(&gameScene);
    if (blueprint != nullptr) {
        emitter->setBlueprint(blueprint);
    }
    const float size = element.scale.x;
    ferun::core::Vector low = emitter->getEmissionVolumeMin();
    ferun::core::Vector high = emitter->getEmissionVolumeMax();
    low.y = -size / 2;
    high.y = size / 2;
    emitter->setEmissionVolumeMin(low);
    emitter->setEmissionVolumeMax(high);
    const ferun::core::Vector& centre = getWorldTile().getPosition();
    emitter->setPosition(gameScene.getGround().getSmoothedPosition(
        ferun::core::Vector(centre.x + element.position.x, centre.y + element.position.y, 0, 1), ferun::core::Vector(1, 0, 0, 0),
        16));
    // The strip lies along the element's rotation, then turned a quarter about x (the product
    // applies its right-hand factor first).
    emitter->setRotation(ferun::core::Math::getRotationMatrix(ferun::core::Vector(1, 0, 0, 0), -90.0f) *
                         ferun::scene::Component::getRotationMatrix(element.rotation));
    effect->addEmitter(std::move(emitter));
}

} // namespace brennix::scene::feature

#include "Brennix/Scene/Feature/Outpost.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Feature/GroundDecal.h"
#include "Brennix/Scene/Feature/ModelElement.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/Scene/Tile.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Model/OutpostModel.h"
#include "Brennix/World/Player.h"
#include "Brennix/World/Type/Faction/Faction.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/AnimatedModelOccluder.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::feature {

Outpost::Model::Model(Scene& scene, Outpost& outpost) : ferun::scene::AnimatedModel(&scene), outpost(outpost) {}

void Outpost::Model::update(double frameTime)
{
    setBonesFromAnimation(frameTime);
    if (!getAnimationQueue().empty() || mesh == nullptr) {
        return;
    }
    FeatureManager& manager = outpost.gameScene.getFeatureManager();
    const double speed = manager.drawReal(0.75, 1.25);
    const std::int32_t variant = manager.drawInteger(0, 1);
    ferun::video::Animation& idle =
        getVideo().getAnimationManager().get(mesh->getName() + "Idle" + std::to_string(variant), true);
    addAnimation(&idle, ferun::scene::AnimationMode::ONCE, speed);
}

Outpost::Outpost(Scene& scene, const world::Feature& feature, const world::OutpostModel& model)
    : GenericFeature<ferun::scene::Container>(scene, feature), worldModel(model)
{
}

Outpost::~Outpost()
{
    models.clear();
    groundDecal.reset();
}

void Outpost::refresh()
{
    const world::Player* player = worldFeature.getPlayer();
    const world::Tile& tile = getWorldTile();
    if (player == owner) {
        if (tile.getCity() != nullptr) {
            models.clear();
        }
        return;
    }
    owner = player;
    models.clear();
    // An outpost nobody holds yet shows as the neutral player's: nothing.
    if (player == nullptr || player->isNeutral() || tile.getCity() != nullptr) {
        return;
    }
    FeatureManager& manager = gameScene.getFeatureManager();
    if (!worldModel.getGroundMaterial().empty()) {
        groundDecal = std::make_unique<GroundDecal>(gameScene, manager.getMaterial(worldModel.getGroundMaterial()),
                                                    tile.getPosition(), worldModel.getScale().x, worldModel.isGroundFlow());
        add(*groundDecal);
    }
    if (ferun::core::Blueprint* blueprint = manager.findBlueprint("Features/" + player->getFaction().getName() + "Outpost")) {
        applying = true;
        applyBlueprint(*blueprint);
        applying = false;
    }
    if (manager.isLive() && player->isControlledPlayer()) {
        gameScene.getTiles().get(tile.getID()).playSound("Actions/CaptureOutpost",
                                                         gameScene.getGround().getPosition(tile.getPosition()),
                                                         ferun::core::Vector(0, 0, 0, 1), 1.0f, true);
    }
}

void Outpost::deserializeNode(const Node& node)
{
    if (node.first != "model" || !applying || owner == nullptr) {
        return;
    }
    const ModelElement element = ModelElement::read(node, true);
    FeatureManager& manager = gameScene.getFeatureManager();
    auto model = std::make_unique<Model>(gameScene, *this);
    const ferun::core::Vector& centre = getWorldTile().getPosition();
    model->setAbsoluteCoordinates(true);
    model->setPosition(gameScene.getGround().getSmoothedPosition(
        ferun::core::Vector(centre.x + element.position.x, centre.y + element.position.y, 0, 1), ferun::core::Vector(1, 0, 0, 0),
        16));
    model->setRotation(ferun::scene::Component::getRotationMatrix(element.rotation));
    model->setScale(element.scale);
    model->setColor(owner->getColor());
    model->setMesh(&manager.getMesh("Features/" + element.mesh));
    model->resetBones();
    model->setMaterial(manager.getMaterial("Buildings/" + owner->getFaction().getName() + "/Buildings"));
    model->addRenderQueue("Units", nullptr);
    model->addRenderQueue("AnimatedModelOccluders", std::make_unique<ferun::scene::AnimatedModelOccluder>(*model));
    model->addUpdateQueue(gameScene.getUpdateQueueManager().get("Parallel0"));
    add(*model);
    models.push_back(std::move(model));
}

} // namespace brennix::scene::feature

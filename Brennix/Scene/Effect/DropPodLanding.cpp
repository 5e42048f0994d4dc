#include "Brennix/Scene/Effect/DropPodLanding.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/UnitScene.h"
#include "Brennix/World/Map/Tile.h"
#include "Brennix/World/Player.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Scene/AnimationMode.h"
#include "Ferun/Scene/Scene.h"
#include "Ferun/Video/AnimationManager.h"
#include "Ferun/Video/Video.h"

#include <algorithm>

namespace brennix::scene::effect {

namespace {

// The timeline, in seconds since the pod appeared, and how far it falls and sinks.
constexpr double landingTime = 1.0;
constexpr double openingTime = 1.5;
constexpr double sinkingTime = 2.5;
constexpr double doneTime = 4.5;
constexpr float dropHeight = 1024.0f;
constexpr float sinkDepth = 128.0f;

} // namespace

DropPodLanding::DropPodLanding(const unit::UnitScene& scene, const world::Tile& tile, const world::Player& player)
    : ferun::scene::Container(&scene.getComponentScene()),
      pod(std::make_unique<ferun::scene::AnimatedModel>(&scene.getComponentScene())),
      dust(std::make_unique<ferun::scene::SimpleParticleSystem>(&scene.getComponentScene())),
      scene(scene)
{
    ferun::scene::Scene& components = scene.getComponentScene();
    scene.addComponent(tile, *this, 3, false);
    addUpdateQueue(components.getUpdateQueueManager().get("Parallel0"));
    EffectBlueprints::apply(components, *pod, "Units/Halvorenites/DropPod");
    pod->setColor(player.getColor());
    // The landing moves both itself, in its own update.
    pod->clearUpdateQueues();
    add(*pod);
    EffectBlueprints::apply(components, *dust, "Effects/CircularDust");
    dust->clearUpdateQueues();
    dust->setEnabled(false);
    add(*dust);
    const ferun::core::Vector& centre = tile.getPosition();
    landingPoint = scene.getPosition(centre.x, centre.y);
    dust->setPosition(landingPoint);
    dust->updateTransformation();
    placePod(dropHeight);
}

DropPodLanding::~DropPodLanding()
{
    dust.reset();
    pod.reset();
}

void DropPodLanding::placePod(float height)
{
    pod->setPosition({landingPoint.x, landingPoint.y, landingPoint.z + height, 1.0f});
    pod->updateTransformation();
}

void DropPodLanding::update(double frameTime)
{
    time += frameTime;
    switch (phase) {
    case Falling:
        placePod(dropHeight * static_cast<float>(std::max(0.0, 1.0 - time * time)));
        if (time >= landingTime) {
            phase = Landed;
            dust->setEnabled(true);
            scene.shakeCamera(landingPoint, 1.0);
        }
        break;
    case Landed:
        if (time >= openingTime) {
            phase = Opened;
            ferun::video::Animation& opening =
                getVideo().getAnimationManager().get("Units/Halvorenites/DropPodOpen", true);
            pod->addAnimation(&opening, ferun::scene::AnimationMode::HOLD, 1.0);
        }
        break;
    case Opened:
        if (time >= sinkingTime) {
            phase = Sinking;
        }
        break;
    case Sinking:
        placePod(-sinkDepth * static_cast<float>(std::min(1.0, (time - sinkingTime) * 0.5)));
        if (time >= doneTime) {
            phase = Done;
            pod->removeFromParent();
            getScene()->addToDeletionQueue(std::move(pod));
        }
        break;
    case Done:
        break;
    }
    if (pod) {
        pod->setBonesFromAnimation(frameTime);
    }
    dust->update(frameTime);
}

bool DropPodLanding::isDeletable() const { return phase == Done && dust->isDeletable(); }

} // namespace brennix::scene::effect

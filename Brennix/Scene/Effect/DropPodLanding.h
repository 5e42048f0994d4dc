#pragma once

#include "Ferun/Core/Vector.h"
#include "Ferun/Scene/AnimatedModel.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <memory>

namespace brennix::world {
class Player;
class Tile;
} // namespace brennix::world

namespace brennix::scene::unit {
class UnitScene;
}

namespace brennix::scene::effect {

// A drop pod falling onto a tile as units are deployed from orbit: it drops from high above for
// a second, lands with a cloud of dust and a shake of the camera, opens after half a second,
// waits a second and sinks into the ground for two; once its dust has settled it may go. It
// hangs in the tile's top layer; whoever starts it hands it to the scene's deletion list at once.
class DropPodLanding : public ferun::scene::Container {
public:
    enum Phase { Falling, Landed, Opened, Sinking, Done };

    // The pod in the player's colour.
    DropPodLanding(const unit::UnitScene& scene, const world::Tile& tile, const world::Player& player);
    ~DropPodLanding() override;

    void update(double frameTime) override;
    bool isDeletable() const override;

    Phase getPhase() const { return phase; }
    // None once the pod has sunk.
    ferun::scene::AnimatedModel* getPod() const { return pod.get(); }
    ferun::scene::SimpleParticleSystem& getDust() const { return *dust; }
    const ferun::core::Vector& getLandingPoint() const { return landingPoint; }

private:
    // The pod's height over the landing point, and the point.
    void placePod(float height);

    std::unique_ptr<ferun::scene::AnimatedModel> pod;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> dust;
    ferun::core::Vector landingPoint;
    Phase phase = Falling;
    double time = 0.0;
    const unit::UnitScene& scene;
};

} // namespace brennix::scene::effect

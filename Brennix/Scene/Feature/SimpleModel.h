#pragma once

#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Brennix/Scene/Feature/FlowingModel.h"

#include <memory>

namespace ferun::scene {
class SimpleParticleSystem;
}
namespace brennix::world {
class SimpleModel;
}

namespace brennix::scene::feature {

class GroundDecal;

// One mesh on the tile centre (on the ground averaged over a cross of 64 units), optionally
// with flowing textures, a ground decal, and an effect shown while an explorable feature is
// not explored yet.
class SimpleModel : public GenericFeature<FlowingModel> {
public:
    SimpleModel(Scene& scene, const world::Feature& feature, const world::SimpleModel& model);
    ~SimpleModel() override;

    // The exploration effect follows the explored flag.
    void refresh() override;

    GroundDecal* getGroundDecal() const { return groundDecal.get(); }
    ferun::scene::SimpleParticleSystem* getExplorationEffect() const { return explorationEffect.get(); }

private:
    std::unique_ptr<ferun::scene::SimpleParticleSystem> explorationEffect;
    std::unique_ptr<GroundDecal> groundDecal;
};

} // namespace brennix::scene::feature

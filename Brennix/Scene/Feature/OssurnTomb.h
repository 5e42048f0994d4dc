#pragma once

#include "Brennix/Scene/Feature/GenericFeature.h"
#include "Ferun/Scene/Container.h"

#include <memory>

namespace ferun::scene {
class SimpleParticleSystem;
}
namespace brennix::world {
class OssurnTombModel;
}

namespace brennix::scene::feature {

class GroundDecal;

// A tomb: one particle system fed by a box emitter per "model" element of the model's
// blueprint, each a strip of emission on the ground as long as the element's scale x, and an
// optional ground decal.
class OssurnTomb : public GenericFeature<ferun::scene::Container> {
public:
    OssurnTomb(Scene& scene, const world::Feature& feature, const world::OssurnTombModel& model);
    ~OssurnTomb() override;

    // "model" elements while the blueprint is applied; others are ignored.
    void deserializeNode(const Node& node) override;

    ferun::scene::SimpleParticleSystem& getEffect() const { return *effect; }
    GroundDecal* getGroundDecal() const { return groundDecal.get(); }

private:
    const world::OssurnTombModel& worldModel;
    std::unique_ptr<GroundDecal> groundDecal;
    std::unique_ptr<ferun::scene::SimpleParticleSystem> effect;
    bool applying = false;
};

} // namespace brennix::scene::feature

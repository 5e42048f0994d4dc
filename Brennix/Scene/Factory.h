#pragma once

#include "Ferun/Scene/Factory.h"

namespace brennix::scene {

class Scene;

// The game scene's names in scene XML: "snowEmitter" and "snowAffector" (exactly so, case
// included); every other name goes to the engine's factory.
class Factory : public ferun::scene::Factory {
public:
    explicit Factory(Scene& scene);

    std::unique_ptr<ferun::scene::ParticleAffector> createParticleAffector(const std::string& name) override;
    std::unique_ptr<ferun::scene::ParticleEmitter> createParticleEmitter(const std::string& name) override;
};

} // namespace brennix::scene

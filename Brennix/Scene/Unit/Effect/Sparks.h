#pragma once

#include "Brennix/Scene/Unit/Effect/Effect.h"
#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/SimpleParticleSystem.h"

#include <memory>

namespace brennix::scene::unit::effect {

class Effects;

// Sparks where an armoured member is hit: each accepted hit puts one short-lived emitter on a
// vertex of the mesh drawn at random, along its normal, unless the vertex faces the member's
// back. A mesh without vertex data (or without positions and normals) gives no sparks.
class Sparks : public ferun::scene::Container, public Effect {
public:
    // The stripes' system: deletes each emitter that has finished after the emission step.
    class Stripes : public ferun::scene::SimpleParticleSystem {
    public:
        using ferun::scene::SimpleParticleSystem::SimpleParticleSystem;
        void onParticlesEmitted(double frameTime) override;
    };

    // The child system "Effects/SparksStripes".
    explicit Sparks(Effects& effects);
    ~Sparks() override;

    ferun::scene::Component* getComponent() override { return this; }
    void onHeatImpact() override { generate(); }
    void onKineticImpact() override { generate(); }
    void update(double frameTime) override;

    Stripes& getStripes() const { return *stripes; }

private:
    void generate();

    Effects& effects;
    std::unique_ptr<Stripes> stripes;
    bool built = false;
};

} // namespace brennix::scene::unit::effect

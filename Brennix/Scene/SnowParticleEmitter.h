#pragma once

#include "Ferun/Scene/SphereParticleEmitter.h"

namespace brennix::scene {

// Places its particles as a sphere emitter does, but gives each, instead of a direction of
// flight, a number of turns and a swirl radius: the snow affector spirals them down from there.
// The particle keeps them in its direction (x turns, y radius) and does not move by itself.
class SnowParticleEmitter : public ferun::scene::SphereParticleEmitter {
public:
    explicit SnowParticleEmitter(ferun::scene::Scene* scene);

    // "loopsMax", "loopsMin", "radiusMax" and "radiusMin"; the rest as a sphere emitter.
    void deserializeNode(const Node& node) override;
    void initializeParticle(ferun::scene::Particle& particle) override;

    float getLoopsMax() const { return loopsMax; }
    float getLoopsMin() const { return loopsMin; }
    float getRadiusMax() const { return radiusMax; }
    float getRadiusMin() const { return radiusMin; }

private:
    float radiusMax = 0;
    float radiusMin = 0;
    float loopsMax = 0;
    float loopsMin = 0;
};

} // namespace brennix::scene

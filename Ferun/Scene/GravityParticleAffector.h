#pragma once

#include "Ferun/Scene/ParticleAffector.h"

namespace ferun::scene {

// Pulls every particle along a force, harder the older it is.
class GravityParticleAffector : public ParticleAffector {
public:
    void deserializeNode(const Node& node) override;
    void affect(std::vector<Particle>& particles, double frameTime) override;

    void setForce(const ferun::core::Vector& value) { force = value; }
    const ferun::core::Vector& getForce() const { return force; }

private:
    ferun::core::Vector force{0, 0, -9.81f, 1};
};

} // namespace ferun::scene

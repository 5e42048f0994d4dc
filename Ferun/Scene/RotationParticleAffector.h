#pragma once

#include "Ferun/Scene/ParticleAffector.h"

namespace ferun::scene {

// Turns every particle's direction and axes at speeds placed over its life; as the
// direction turns, the path curves.
class RotationParticleAffector : public ParticleAffector {
public:
    void deserializeNode(const Node& node) override;
    void affect(std::vector<Particle>& particles, double frameTime) override;

    void setParticleOrigin(bool value) { particleOrigin = value; }
    bool hasParticleOrigin() const { return particleOrigin; }
    const std::vector<Key>& getRotations() const { return rotations; }

private:
    // The axes are the particle's own (direction, second and third axis) while set.
    bool particleOrigin = false;
    // Values: axis x, y, z and the angular speed w in degrees per second.
    std::vector<Key> rotations;
};

} // namespace ferun::scene

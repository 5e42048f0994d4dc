#pragma once

#include "Ferun/Scene/ParticleAffector.h"

namespace ferun::scene {

// Draws every particle towards a point at a fixed speed.
class AttractionParticleAffector : public ParticleAffector {
public:
    void deserializeNode(const Node& node) override;
    void affect(std::vector<Particle>& particles, double frameTime) override;

    void setPoint(const ferun::core::Vector& value) { point = value; }
    void setSpeed(float value) { speed = value; }
    const ferun::core::Vector& getPoint() const { return point; }
    float getSpeed() const { return speed; }

private:
    ferun::core::Vector point{0, 0, 0, 1};
    // Units per second.
    float speed = 16;
};

} // namespace ferun::scene

#pragma once

#include "Ferun/Scene/Container.h"
#include "Ferun/Scene/Particle.h"

#include <cstdint>
#include <vector>

namespace ferun::scene {

class ParticleSystem;

// A child of a particle system that decides when particles are born and gives each its size,
// life, speed, texture cell, place, direction and axes. Emission comes in bursts: every
// interval a number of spawn times inside the coming interval is scheduled, evenly or at
// random, and each particle is made when its time has come. The emitter's place in the tree
// places and turns its emission volume; the kinds differ in initializeParticle.
class ParticleEmitter : public Container {
public:
    explicit ParticleEmitter(Scene* scene);

    void deserializeNode(const Node& node) override;
    // The system drives emission: nothing here.
    void update(double frameTime) override { static_cast<void>(frameTime); }

    // Schedules a burst when one is due, advances the elapsed time and appends a particle for
    // every spawn time that has come.
    void emit(std::vector<Particle>& particles, double frameTime);
    // Size, texture cell, lifetime and speed of a new particle; everything else reset.
    virtual void createParticle(Particle& particle);
    // Place, direction and axes of a new particle.
    virtual void initializeParticle(Particle& particle) = 0;

    // Disabled, or out of shots with nothing pending once the last burst has begun.
    bool isFinished() const;

    // Makes the next emit burst at once and forgets what was pending (a system adopting or
    // switching the emitter).
    void restart();

    void setEnabled(bool value) { enabled = value; }
    void setFlowDirection(const ferun::core::Vector& value) { flowDirection = value; }
    void setInterval(float value);
    void setParticleLifeTimeMax(float value) { particleLifeTimeMax = value; }
    void setParticleLifeTimeMin(float value) { particleLifeTimeMin = value; }
    void setParticleSizeMax(const ferun::core::Vector& value) { particleSizeMax = value; }
    void setParticleSizeMin(const ferun::core::Vector& value) { particleSizeMin = value; }
    void setParticleSizeSquared(bool value) { particleSizeSquared = value; }
    void setParticleVelocityMax(float value) { particleVelocityMax = value; }
    void setParticleVelocityMin(float value) { particleVelocityMin = value; }
    void setRandomSpawnTimes(bool value) { randomSpawnTimes = value; }
    void setShots(std::int32_t value) { shots = value; }
    // At most limits::maxParticlesPerBurst.
    void setSpawn(std::uint32_t value);
    void setSystem(ParticleSystem* value) { system = value; }
    void setVariationCount(const ferun::core::Vector& value) { variationCount = value; }

    bool isEnabled() const { return enabled; }
    const ferun::core::Vector& getFlowDirection() const { return flowDirection; }
    float getInterval() const { return interval; }
    float getParticleLifeTimeMax() const { return particleLifeTimeMax; }
    float getParticleLifeTimeMin() const { return particleLifeTimeMin; }
    const ferun::core::Vector& getParticleSizeMax() const { return particleSizeMax; }
    const ferun::core::Vector& getParticleSizeMin() const { return particleSizeMin; }
    bool isParticleSizeSquared() const { return particleSizeSquared; }
    float getParticleVelocityMax() const { return particleVelocityMax; }
    float getParticleVelocityMin() const { return particleVelocityMin; }
    float getElapsedTime() const { return elapsedTime; }
    bool hasRandomSpawnTimes() const { return randomSpawnTimes; }
    std::int32_t getShots() const { return shots; }
    std::uint32_t getSpawn() const { return spawn; }
    const std::vector<float>& getSpawnTimes() const { return spawnTimes; }
    ParticleSystem* getSystem() const { return system; }
    const ferun::core::Vector& getVariationCount() const { return variationCount; }

    // a + u x (b - a) with u uniform in [0, 1) from the presentation's engine; either end may be
    // the larger.
    static float getRandom(float a, float b);

protected:
    // The frame new particles are placed in: the emitter's local transformation when the
    // particles live in their system's space, else its world transformation.
    const ferun::core::Matrix& getEmissionFrame() const;
    // The second and third axes of a new particle from its direction, as the system orients
    // its quads.
    void setParticleAxes(Particle& particle) const;

    bool enabled = true;
    ferun::core::Vector flowDirection{1, 0, 0, 1};
    float interval = 1;
    float particleLifeTimeMax = 1;
    float particleLifeTimeMin = 1;
    ferun::core::Vector particleSizeMax{10, 10, 0, 1};
    ferun::core::Vector particleSizeMin{10, 10, 0, 1};
    bool particleSizeSquared = true;
    float particleVelocityMax = 100;
    float particleVelocityMin = 100;
    float elapsedTime = 1;
    bool randomSpawnTimes = true;
    std::int32_t shots = -1;
    std::uint32_t spawn = 5;
    std::vector<float> spawnTimes;
    ParticleSystem* system = nullptr;
    ferun::core::Vector variationCount{1, 1, 0, 1};
};

} // namespace ferun::scene

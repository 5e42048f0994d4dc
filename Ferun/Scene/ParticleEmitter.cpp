#include "Ferun/Scene/ParticleEmitter.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/Camera.h"
#include "Ferun/Scene/ParticleMath.h"
#include "Ferun/Scene/ParticleSystem.h"
#include "Ferun/Scene/PresentationRandom.h"
#include "Ferun/Scene/View.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cmath>

using ferun::core::Matrix;
using ferun::core::Vector;
using ferun::scene::ParticleMath::getRow;
using ferun::scene::ParticleMath::normalized;

namespace ferun::scene {

ParticleEmitter::ParticleEmitter(Scene* scene) : Container(scene) {}

float ParticleEmitter::getRandom(float a, float b)
{
    return a + ferun::core::Random::getCanonicalFloat(PresentationRandom::getEngine()) * (b - a);
}

void ParticleEmitter::deserializeNode(const Node& node)
{
    const std::string& key = node.first;
    const std::string& text = node.second.data();
    if (key == "flowDirection") {
        flowDirection = readVector(node);
    } else if (key == "interval") {
        setInterval(ferun::core::toFloat(text));
    } else if (key == "particleLifeTimeMax") {
        particleLifeTimeMax = ferun::core::toFloat(text);
    } else if (key == "particleLifeTimeMin") {
        particleLifeTimeMin = ferun::core::toFloat(text);
    } else if (key == "particleSizeMax") {
        particleSizeMax = readVector(node);
    } else if (key == "particleSizeMin") {
        particleSizeMin = readVector(node);
    } else if (key == "particleSizeSquared") {
        particleSizeSquared = node.second.get_value<bool>();
    } else if (key == "particleVelocityMax") {
        particleVelocityMax = ferun::core::toFloat(text);
    } else if (key == "particleVelocityMin") {
        particleVelocityMin = ferun::core::toFloat(text);
    } else if (key == "randomSpawnTimes") {
        randomSpawnTimes = node.second.get_value<bool>();
    } else if (key == "shots") {
        shots = ferun::core::toInt(text);
    } else if (key == "spawn") {
        setSpawn(ferun::core::toUnsignedInt(text));
    } else {
        Container::deserializeNode(node);
    }
}

void ParticleEmitter::setInterval(float value)
{
    interval = value;
    restart();
}

void ParticleEmitter::setSpawn(std::uint32_t value)
{
    // Scene files come from mods: one number must not ask a worker for gigabytes of particles.
    if (value > ferun::core::limits::maxParticlesPerBurst) {
        FERUN_THROW("Spawn " + ferun::core::toString(value) + " exceeds "
                    + ferun::core::toString(ferun::core::limits::maxParticlesPerBurst) + ".");
    }
    spawn = value;
}

void ParticleEmitter::restart()
{
    elapsedTime = interval;
    spawnTimes.clear();
}

void ParticleEmitter::emit(std::vector<Particle>& particles, double frameTime)
{
    if (!enabled || (spawnTimes.empty() && shots == 0)) {
        return;
    }
    if (elapsedTime >= interval && (shots == -1 || shots > 0)) {
        if (randomSpawnTimes) {
            for (std::uint32_t index = 0; index < spawn; ++index) {
                spawnTimes.push_back(getRandom(0, interval));
            }
        } else {
            const double step = double(interval) / double(spawn);
            for (std::uint32_t index = 0; index < spawn; ++index) {
                spawnTimes.push_back(static_cast<float>(index * step));
            }
        }
        if (shots > 0) {
            --shots;
        }
        elapsedTime = std::fmod(elapsedTime, interval);
    }
    elapsedTime += static_cast<float>(frameTime);
    for (std::size_t index = 0; index < spawnTimes.size();) {
        if (spawnTimes[index] > elapsedTime) {
            ++index;
            continue;
        }
        Particle particle;
        createParticle(particle);
        initializeParticle(particle);
        particles.push_back(particle);
        // The last pending time takes this place and is looked at next.
        spawnTimes[index] = spawnTimes.back();
        spawnTimes.pop_back();
    }
}

void ParticleEmitter::createParticle(Particle& particle)
{
    const float width = getRandom(particleSizeMin.x, particleSizeMax.x);
    const float height = particleSizeSquared ? width : getRandom(particleSizeMin.y, particleSizeMax.y);
    // A count below 1 is refused when it is read; a count set in code is taken as at least 1.
    const auto rows = std::max<std::int32_t>(1, static_cast<std::int32_t>(variationCount.y));
    const auto columns = std::max<std::int32_t>(1, static_cast<std::int32_t>(variationCount.x));
    const std::int32_t row = ferun::core::Random::getInt(PresentationRandom::getEngine(), 0, rows - 1);
    const std::int32_t column = ferun::core::Random::getInt(PresentationRandom::getEngine(), 0, columns - 1);
    const float lifetime = getRandom(particleLifeTimeMin, particleLifeTimeMax);
    particle = Particle();
    particle.size = Vector(width, height, 1, 1);
    particle.variationRow = row;
    particle.variationColumn = column;
    particle.lifetime = lifetime;
    particle.speed = getRandom(particleVelocityMin, particleVelocityMax);
}

bool ParticleEmitter::isFinished() const
{
    return !enabled || (shots == 0 && spawnTimes.empty() && elapsedTime > 0);
}

const Matrix& ParticleEmitter::getEmissionFrame() const
{
    if (system != nullptr && system->hasRelativeParticles()) {
        return localTransformation;
    }
    return worldTransformation;
}

void ParticleEmitter::setParticleAxes(Particle& particle) const
{
    if (system == nullptr) {
        return;
    }
    Vector reference;
    switch (system->getParticleOrientation()) {
    case ParticleOrientation::AxisBillboarded: {
        const View* view = system->getView();
        const Camera* camera = view != nullptr ? view->getCamera() : nullptr;
        if (camera == nullptr) {
            return;
        }
        reference = normalized(getRow(camera->getWorldTransformation(), 2));
        break;
    }
    case ParticleOrientation::Self:
        reference = normalized(getRow(worldTransformation, 2));
        break;
    case ParticleOrientation::Billboarded:
    default:
        return;
    }
    particle.secondAxis = normalized(reference.cross(particle.direction));
    particle.thirdAxis = normalized(particle.direction.cross(particle.secondAxis));
}

} // namespace ferun::scene

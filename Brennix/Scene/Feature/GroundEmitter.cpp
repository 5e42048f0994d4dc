#include "Brennix/Scene/Feature/GroundEmitter.h"

#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Tile.h"

namespace brennix::scene::feature {

GroundEmitter::GroundEmitter(ferun::scene::Scene* scene, const Ground& ground)
    : ferun::scene::SphereParticleEmitter(scene), ground(ground)
{
}

void GroundEmitter::initializeParticle(ferun::scene::Particle& particle)
{
    ferun::scene::SphereParticleEmitter::initializeParticle(particle);
    particle.position = ground.getPosition(particle.position);
}

} // namespace brennix::scene::feature

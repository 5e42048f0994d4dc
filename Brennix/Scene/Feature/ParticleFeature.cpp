#include "Brennix/Scene/Feature/ParticleFeature.h"

#include "Brennix/Scene/Feature/FeatureManager.h"
#include "Brennix/Scene/Ground.h"
#include "Brennix/World/Map/Feature.h"
#include "Brennix/World/Map/Tile.h"

namespace brennix::scene::feature {

ParticleFeature::ParticleFeature(Scene& scene, const world::Feature& feature, const std::string& blueprint)
    : GenericFeature<ferun::scene::SimpleParticleSystem>(scene, feature)
{
    if (ferun::core::Blueprint* found = scene.getFeatureManager().findBlueprint(blueprint)) {
        setBlueprint(found);
    }
    setPosition(scene.getGround().getSmoothedPosition(feature.getTile().getPosition(), ferun::core::Vector(1, 0, 0, 0), 64));
    updateLocalTransformation();
}

} // namespace brennix::scene::feature

#include "Brennix/Scene/Unit/Effect/Sparks.h"

#include "Brennix/Scene/Effect/EffectBlueprints.h"
#include "Brennix/Scene/Unit/Effect/Effects.h"
#include "Brennix/Scene/Unit/Unit.h"
#include "Ferun/Core/Random.h"
#include "Ferun/Scene/ParticleEmitter.h"
#include "Ferun/Scene/SphereParticleEmitter.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/VertexLayout.h"
#include "Ferun/Video/Vertices.h"

#include <cmath>
#include <vector>

namespace brennix::scene::unit::effect {

void Sparks::Stripes::onParticlesEmitted(double frameTime)
{
    ferun::scene::SimpleParticleSystem::onParticlesEmitted(frameTime);
    dropFinishedEmitters();
}

Sparks::Sparks(Effects& effects)
    : ferun::scene::Container(effects.getMember().getScene()),
      effects(effects),
      stripes(std::make_unique<Stripes>(getScene()))
{
    built = scene::effect::EffectBlueprints::apply(*getScene(), *stripes, "Effects/SparksStripes");
    stripes->clearUpdateQueues();
    add(*stripes);
}

Sparks::~Sparks()
{
    stripes.reset();
}

void Sparks::update(double frameTime)
{
    stripes->update(frameTime);
}

void Sparks::generate()
{
    if (!built || effects.getImpactClass() != 2) {
        return;
    }
    const ferun::video::Mesh* mesh = effects.getMember().getMesh();
    if (mesh == nullptr) {
        return;
    }
    const ferun::video::Vertices& vertices = mesh->getVertices();
    const ferun::video::VertexLayout& layout = vertices.getLayout();
    const std::uint32_t stride = layout.getSize();
    const std::uint32_t positionOffset = layout.getOffset("vertexPosition");
    const std::uint32_t normalOffset = layout.getOffset("vertexNormal");
    const std::uint32_t tangentOffset = layout.getOffset("vertexTangent");
    const std::vector<float>& data = vertices.getData();
    // A mesh whose vertex data went to the device alone, or that lacks places or normals, has
    // nowhere to spark: a hit arrives on another unit's update, where an error would stop the frame.
    if (stride == 0 || data.size() < stride || positionOffset + 3 > stride || normalOffset + 3 > stride) {
        return;
    }
    const std::size_t count = data.size() / stride;
    const std::size_t index = ferun::core::Random::getInt(effects.getEngine(), std::size_t(0), count - 1);
    const float* vertex = data.data() + index * stride;
    const ferun::core::Vector position(vertex[positionOffset], vertex[positionOffset + 1], vertex[positionOffset + 2], 1.0f);
    const ferun::core::Vector normal(vertex[normalOffset], vertex[normalOffset + 1], vertex[normalOffset + 2], 0.0f);
    // Surfaces that face the member's back (the horizontal part of the normal within 45 degrees
    // of -x) do not spark; one facing straight up or down has no heading and sparks.
    const float horizontal = std::hypot(normal.x, normal.y);
    if (horizontal > 1e-6f && std::fabs(std::atan2(normal.y, -normal.x)) < 0.78539816f) {
        return;
    }
    ferun::core::Vector up(0.0f, 0.0f, 1.0f, 0.0f);
    if (tangentOffset + 3 <= stride) {
        up = ferun::core::Vector(-vertex[tangentOffset], -vertex[tangentOffset + 1], -vertex[tangentOffset + 2], 0.0f);
    } else if (horizontal <= 1e-6f) {
        // A mesh without tangents: any up across the normal will do.
        up = ferun::core::Vector(1.0f, 0.0f, 0.0f, 0.0f);
    }
    ferun::core::Blueprint* blueprint = scene::effect::EffectBlueprints::find(*getScene(), "Effects/SparksStripesEmitter");
    if (blueprint == nullptr) {
        return;
    }
    auto emitter = std::make_unique<ferun::scene::SphereParticleEmitter>(getScene());
    emitter->applyBlueprint(*blueprint);
    emitter->clearUpdateQueues();
    emitter->setPosition(position);
    emitter->lookAt(position + normal, up);
    ferun::scene::SphereParticleEmitter& added = *emitter;
    stripes->addEmitter(std::move(emitter));
    added.updateTransformation();
}

} // namespace brennix::scene::unit::effect

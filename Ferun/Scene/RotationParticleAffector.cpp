#include "Ferun/Scene/RotationParticleAffector.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/Math.h"
#include "Ferun/Scene/Component.h"
#include "Ferun/Scene/ParticleMath.h"

#include <boost/property_tree/ptree.hpp>

using ferun::core::Vector;

namespace ferun::scene {

void RotationParticleAffector::deserializeNode(const Node& node)
{
    if (node.first == "particleOrigin") {
        particleOrigin = node.second.get_value<bool>();
    } else if (node.first == "rotations") {
        readKeys(node, "rotation", rotations);
    } else {
        ParticleAffector::deserializeNode(node);
    }
}

void RotationParticleAffector::affect(std::vector<Particle>& particles, double frameTime)
{
    FERUN_ASSERT(rotations.size() >= 2);
    const auto step = static_cast<float>(frameTime);
    for (Particle& particle : particles) {
        std::size_t index = 0;
        float t = 0;
        if (!findInterval(rotations, particle, index, t)) {
            continue;
        }
        // This frame's turn, in degrees.
        Vector from = rotations[index].value;
        Vector to = rotations[index + 1].value;
        from.w *= step;
        to.w *= step;
        if (particleOrigin) {
            for (Vector* axis : {&from, &to}) {
                const Vector own =
                    particle.direction * axis->x + particle.secondAxis * axis->y + particle.thirdAxis * axis->z;
                axis->x = own.x;
                axis->y = own.y;
                axis->z = own.z;
            }
        }
        const Vector rotation = ferun::core::Math::interpolateQuaternions(
            ferun::core::Math::getRotationQuaternion(from), ferun::core::Math::getRotationQuaternion(to), t);
        const ferun::core::Matrix matrix = Component::getRotationMatrix(rotation);
        particle.direction = ParticleMath::transformDirection(matrix, particle.direction);
        particle.secondAxis = ParticleMath::transformDirection(matrix, particle.secondAxis);
        particle.thirdAxis = ParticleMath::transformDirection(matrix, particle.thirdAxis);
    }
}

} // namespace ferun::scene

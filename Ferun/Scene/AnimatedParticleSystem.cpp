#include "Ferun/Scene/AnimatedParticleSystem.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Core/LexicalCast.h"
#include "Ferun/Core/Limits.h"
#include "Ferun/Video/Mesh.h"

#include <boost/property_tree/ptree.hpp>

#include <cmath>

namespace ferun::scene {

namespace {
constexpr std::size_t floatsPerVertex = 12;
} // namespace

AnimatedParticleSystem::AnimatedParticleSystem(Scene* scene) : ParticleSystem(scene)
{
    ferun::video::VertexLayout& layout = mesh->getVertices().getLayout();
    layout.addAttribute(ferun::video::VertexLayout::position, 3);
    layout.addAttribute("vertexTextureCoordinate0", 2);
    layout.addAttribute("vertexTextureCoordinate1", 2);
    layout.addAttribute("vertexTextureCoordinateWeight", 1);
    layout.addAttribute(ferun::video::VertexLayout::color, 4);
}

void AnimatedParticleSystem::deserializeNode(const Node& node)
{
    if (node.first == "frameCount") {
        ferun::core::Vector value(0, 0, 0, 1);
        value = node.second.data();
        setFrameCount(value);
    } else if (node.first == "loops") {
        setLoops(ferun::core::toFloat(node.second.data()));
    } else {
        ParticleSystem::deserializeNode(node);
    }
}

void AnimatedParticleSystem::setFrameCount(const ferun::core::Vector& value)
{
    // Frames are found by dividing by the columns and taking the total as a modulus: a count
    // below 1 (from a mod's scene file) would divide by zero on an update worker.
    const float total = std::floor(value.x * value.y);
    if (!(value.x >= 1 && value.y >= 1 && total >= 1 && total <= float(ferun::core::limits::maxParticleFrames))) {
        FERUN_THROW("Invalid frame count \"" + value.toString() + "\".");
    }
    frameCount = value;
    frameTotal = static_cast<std::int32_t>(total);
}

void AnimatedParticleSystem::setLoops(float loops)
{
    FERUN_ASSERT(loops > 0.f);
    this->loops = loops;
}

void AnimatedParticleSystem::updateMesh()
{
    std::vector<float>& vertices = mesh->getVertices().getData();
    std::vector<std::uint32_t>& indices = mesh->getIndices()->getData();
    vertices.clear();
    indices.clear();
    if (particles.empty()) {
        return;
    }
    vertices.resize(particles.size() * 4 * floatsPerVertex);
    indices.resize(particles.size() * 6);
    const QuadAxes billboard = getBillboardAxes();
    const auto total = static_cast<std::uint32_t>(frameTotal);
    const auto columns = static_cast<std::uint32_t>(frameCount.x);
    const float frameWidth = variationCell.x / frameCount.x;
    const float frameHeight = variationCell.y / frameCount.y;
    float* vertex = vertices.data();
    std::uint32_t* index = indices.data();
    std::uint32_t first = 0;
    for (const Particle& particle : particles) {
        const ferun::core::Vector position = getMeshPosition(particle);
        ferun::core::Vector corners[4];
        getCorners(particle, position, getQuadAxes(particle, position, billboard), corners);
        float time = particle.age / (particle.lifetime / loops) * static_cast<float>(frameTotal - 1);
        // A particle of no life at age 0 (a step of no time) shows its first frame.
        if (!std::isfinite(time) || time < 0) {
            time = 0;
        }
        const float lower = std::floor(time);
        const float weight = time - lower;
        const std::uint32_t frames[2] = {static_cast<std::uint32_t>(std::fmod(lower, float(total))),
                                         static_cast<std::uint32_t>(std::fmod(std::ceil(time), float(total)))};
        const float cellU = static_cast<float>(particle.variationColumn) * variationCell.x;
        const float cellV = static_cast<float>(particle.variationRow) * variationCell.y;
        float u[2];
        float v[2];
        for (int frame = 0; frame < 2; ++frame) {
            u[frame] = static_cast<float>(frames[frame] % columns) * frameWidth + cellU;
            v[frame] = static_cast<float>(frames[frame] / columns) * frameHeight + cellV;
        }
        const float offsets[4][2] = {{0, frameHeight}, {frameWidth, frameHeight}, {frameWidth, 0}, {0, 0}};
        const ferun::core::Vector& color = particle.color;
        for (int corner = 0; corner < 4; ++corner) {
            *vertex++ = corners[corner].x;
            *vertex++ = corners[corner].y;
            *vertex++ = corners[corner].z;
            *vertex++ = u[0] + offsets[corner][0];
            *vertex++ = v[0] + offsets[corner][1];
            *vertex++ = u[1] + offsets[corner][0];
            *vertex++ = v[1] + offsets[corner][1];
            *vertex++ = weight;
            *vertex++ = color.x;
            *vertex++ = color.y;
            *vertex++ = color.z;
            *vertex++ = color.w;
        }
        *index++ = first;
        *index++ = first + 1;
        *index++ = first + 2;
        *index++ = first + 2;
        *index++ = first + 3;
        *index++ = first;
        first += 4;
    }
}

} // namespace ferun::scene

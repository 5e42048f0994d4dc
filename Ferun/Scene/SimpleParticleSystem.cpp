#include "Ferun/Scene/SimpleParticleSystem.h"

#include "Ferun/Video/Mesh.h"

namespace ferun::scene {

namespace {
constexpr std::size_t plainFloatsPerVertex = 9;
} // namespace

SimpleParticleSystem::SimpleParticleSystem(Scene* scene) : ParticleSystem(scene)
{
    ferun::video::VertexLayout& layout = mesh->getVertices().getLayout();
    layout.addAttribute(ferun::video::VertexLayout::position, 3);
    layout.addAttribute(ferun::video::VertexLayout::textureCoordinate, 2);
    layout.addAttribute(ferun::video::VertexLayout::color, 4);
}

void SimpleParticleSystem::updateMesh()
{
    std::vector<float>& vertices = mesh->getVertices().getData();
    std::vector<std::uint32_t>& indices = mesh->getIndices()->getData();
    vertices.clear();
    indices.clear();
    if (particles.empty()) {
        return;
    }
    // Sized once and written in place: no growth check per float.
    vertices.resize(particles.size() * 4 * plainFloatsPerVertex);
    indices.resize(particles.size() * 6);
    const QuadAxes billboard = getBillboardAxes();
    const float cellWidth = variationCell.x;
    const float cellHeight = variationCell.y;
    float* vertex = vertices.data();
    std::uint32_t* index = indices.data();
    std::uint32_t first = 0;
    for (const Particle& particle : particles) {
        const ferun::core::Vector position = getMeshPosition(particle);
        ferun::core::Vector corners[4];
        getCorners(particle, position, getQuadAxes(particle, position, billboard), corners);
        const float u = static_cast<float>(particle.variationColumn) * cellWidth;
        const float v = static_cast<float>(particle.variationRow) * cellHeight;
        const float coordinates[4][2] = {
            {u, v + cellHeight}, {u + cellWidth, v + cellHeight}, {u + cellWidth, v}, {u, v}};
        const ferun::core::Vector& color = particle.color;
        for (int corner = 0; corner < 4; ++corner) {
            *vertex++ = corners[corner].x;
            *vertex++ = corners[corner].y;
            *vertex++ = corners[corner].z;
            *vertex++ = coordinates[corner][0];
            *vertex++ = coordinates[corner][1];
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

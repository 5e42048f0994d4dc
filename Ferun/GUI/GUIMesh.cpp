#include "Ferun/GUI/GUIMesh.h"

#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Material.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/Pipeline.h"
#include "Ferun/Video/Texture.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/Video.h"

#include <iterator>
#include <string>
#include <utility>

namespace ferun::gui {

GUIMesh::GUIMesh() = default;

GUIMesh::GUIMesh(GUIMesh&& other) noexcept : mesh(std::move(other.mesh)), uploaded(other.uploaded)
{
    other.uploaded = false;
}

GUIMesh& GUIMesh::operator=(GUIMesh&& other) noexcept
{
    if (this != &other) {
        reset();
        mesh = std::move(other.mesh);
        uploaded = other.uploaded;
        other.uploaded = false;
    }
    return *this;
}

GUIMesh::~GUIMesh() { reset(); }

void GUIMesh::reset()
{
    if (mesh != nullptr) {
        ferun::video::Video& video = mesh->getVideo();
        video.getDeletionQueue().add(std::move(mesh));
    }
    uploaded = false;
}

void GUIMesh::clear(ferun::video::Video& video, bool withRectangles)
{
    if (mesh != nullptr && rectangles != withRectangles) {
        reset();
    }
    rectangles = withRectangles;
    if (mesh == nullptr) {
        mesh = std::make_unique<ferun::video::Mesh>(video, std::string());
        mesh->setUsage(ferun::video::Mesh::Usage::DYNAMIC);
        ferun::video::VertexLayout& layout = mesh->getVertices().getLayout();
        layout.addAttribute(ferun::video::VertexLayout::position, 2);
        layout.addAttribute(ferun::video::VertexLayout::textureCoordinate, 2);
        if (withRectangles) {
            layout.addAttribute("glyphRectangle", 4);
        }
    }
    mesh->getVertices().getData().clear();
    mesh->getIndices()->getData().clear();
    uploaded = false;
}

void GUIMesh::appendQuad(float left, float top, float right, float bottom, float uLeft, float vTop, float uRight,
                         float vBottom)
{
    std::vector<float>& vertices = mesh->getVertices().getData();
    std::vector<std::uint32_t>& indices = mesh->getIndices()->getData();
    const auto first = static_cast<std::uint32_t>(vertices.size() / 4);
    vertices.insert(vertices.end(), {left, bottom, uLeft, vBottom, right, bottom, uRight, vBottom, right, top, uRight,
                                     vTop, left, top, uLeft, vTop});
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void GUIMesh::appendQuad(float left, float top, float right, float bottom, float uLeft, float vTop, float uRight,
                         float vBottom, const float (&rectangle)[4])
{
    std::vector<float>& vertices = mesh->getVertices().getData();
    std::vector<std::uint32_t>& indices = mesh->getIndices()->getData();
    const auto first = static_cast<std::uint32_t>(vertices.size() / 8);
    const float corners[4][4] = {
        {left, bottom, uLeft, vBottom}, {right, bottom, uRight, vBottom}, {right, top, uRight, vTop}, {left, top, uLeft, vTop}};
    for (const auto& corner : corners) {
        vertices.insert(vertices.end(), std::begin(corner), std::end(corner));
        vertices.insert(vertices.end(), std::begin(rectangle), std::end(rectangle));
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
}

void GUIMesh::setGeometry(ferun::video::Video& video, const std::vector<float>& vertices,
                          const std::vector<std::uint32_t>& indices)
{
    clear(video);
    mesh->getVertices().getData() = vertices;
    mesh->getIndices()->getData() = indices;
}

void GUIMesh::draw(ferun::video::CommandBuffer& commandBuffer, ferun::video::Pipeline& pipeline,
                   ferun::video::UniformBuffer& uniformBuffer, ferun::video::Texture& texture)
{
    pipeline.bind(commandBuffer);
    uniformBuffer.bind(commandBuffer);
    texture.markUsed(commandBuffer);
    texture.bind(commandBuffer);
    if (!uploaded) {
        mesh->build(commandBuffer);
        uploaded = true;
    }
    mesh->bind(commandBuffer);
    mesh->draw(commandBuffer);
}

void GUIMesh::draw(ferun::video::CommandBuffer& commandBuffer, ferun::video::Pipeline& pipeline,
                   ferun::video::UniformBuffer& uniformBuffer, ferun::video::Material& material)
{
    pipeline.bind(commandBuffer);
    uniformBuffer.bind(commandBuffer);
    material.markUsed(commandBuffer);
    material.bind(commandBuffer);
    if (!uploaded) {
        mesh->build(commandBuffer);
        uploaded = true;
    }
    mesh->bind(commandBuffer);
    mesh->draw(commandBuffer);
}

} // namespace ferun::gui

#include "Brennix/Scene/Overlay/OverlayMesh.h"

#include "Ferun/Core/Exception.h"
#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <memory>

namespace brennix::scene::overlay {

namespace {

const std::vector<std::uint32_t> noIndices;

} // namespace

OverlayMesh::OverlayMesh(ferun::video::Video& video, const std::string& name, const Attributes& attributes, bool indexed)
    : name(name), video(video)
{
    auto made = std::make_unique<ferun::video::Mesh>(video, name);
    ferun::video::VertexLayout& layout = made->getVertices().getLayout();
    layout.clear();
    for (const auto& [attribute, size] : attributes) {
        layout.addAttribute(attribute, size);
    }
    vertexSize = layout.getSize();
    if (!indexed) {
        made->setIndices(nullptr, false);
        made->setPrimitiveTopology(ferun::video::PrimitiveTopology::TRIANGLE_STRIP);
    }
    // Rebuilt from the CPU data whenever it changes; the budget must never drop it.
    made->setUsage(ferun::video::Mesh::Usage::DYNAMIC);
    made->setEvictable(false);
    mesh = video.getMeshManager().add(std::move(made));
}

OverlayMesh::~OverlayMesh()
{
    // Only this overlay's own mesh: a name taken over since belongs to its new owner.
    if (video.getMeshManager().find(name) != mesh) {
        return;
    }
    if (std::unique_ptr<ferun::video::Mesh> removed = video.getMeshManager().remove(name)) {
        video.getDeletionQueue().add(std::move(removed));
    }
}

void OverlayMesh::clear()
{
    mesh->getVertices().getData().clear();
    if (ferun::video::Indices* indices = mesh->getIndices()) {
        indices->getData().clear();
    }
}

void OverlayMesh::addVertex(std::initializer_list<float> values)
{
    FERUN_ASSERT(values.size() == vertexSize);
    std::vector<float>& data = mesh->getVertices().getData();
    data.insert(data.end(), values.begin(), values.end());
}

void OverlayMesh::addIndices(std::initializer_list<std::uint32_t> values)
{
    ferun::video::Indices* indices = mesh->getIndices();
    FERUN_ASSERT(indices != nullptr);
    indices->getData().insert(indices->getData().end(), values.begin(), values.end());
}

void OverlayMesh::addQuadIndices()
{
    const std::uint32_t count = getVertexCount();
    FERUN_ASSERT(count >= 4);
    const std::uint32_t b = count - 4;
    addIndices({b, b + 1, b + 2, b + 2, b + 3, b});
}

void OverlayMesh::invalidate() { mesh->invalidate(); }

std::uint32_t OverlayMesh::getVertexCount() const { return mesh->getVertices().getCount(); }

std::uint32_t OverlayMesh::getIndexCount() const
{
    return mesh->getIndices() != nullptr ? mesh->getIndices()->getCount() : 0;
}

const std::vector<float>& OverlayMesh::getVertexData() const { return mesh->getVertices().getData(); }

const std::vector<std::uint32_t>& OverlayMesh::getIndexData() const
{
    return mesh->getIndices() != nullptr ? mesh->getIndices()->getData() : noIndices;
}

} // namespace brennix::scene::overlay

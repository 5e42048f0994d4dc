#include "Brennix/Scene/StreamingMesh.h"

#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <memory>

namespace brennix::scene {

ferun::video::Mesh* StreamingMesh::add(ferun::video::Video& video, const std::string& name, Attributes attributes)
{
    auto made = std::make_unique<ferun::video::Mesh>(video, name);
    ferun::video::VertexLayout& layout = made->getVertices().getLayout();
    layout.clear();
    for (const auto& [attribute, size] : attributes) {
        layout.addAttribute(attribute, size);
    }
    made->setUsage(ferun::video::Mesh::Usage::STREAMING);
    made->setEvictable(false);
    return video.getMeshManager().add(std::move(made));
}

void StreamingMesh::remove(ferun::video::Video& video, const ferun::video::Mesh* mesh)
{
    if (mesh == nullptr) {
        return;
    }
    const std::string name = mesh->getName();
    if (video.getMeshManager().find(name) != mesh) {
        return;
    }
    if (std::unique_ptr<ferun::video::Mesh> removed = video.getMeshManager().remove(name)) {
        video.getDeletionQueue().add(std::move(removed));
    }
}

} // namespace brennix::scene

#include "Brennix/Scene/Feature/GeneratedMesh.h"

#include "Brennix/Scene/Feature/TransientMesh.h"

#include "Ferun/Video/DeletionQueue.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/MeshManager.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

#include <memory>

namespace brennix::scene::feature {

GeneratedMesh::GeneratedMesh(ferun::video::Video& video, bool indexed, const Attributes& extra, Writer writer)
    : transient(static_cast<bool>(writer)), video(video)
{
    std::unique_ptr<ferun::video::Mesh> made;
    if (transient) {
        auto written = std::make_unique<TransientMesh>(video, "");
        written->setWriter(std::move(writer));
        made = std::move(written);
    } else {
        made = std::make_unique<ferun::video::Mesh>(video, "");
    }
    ferun::video::VertexLayout& layout = made->getVertices().getLayout();
    layout.clear();
    for (const auto& [attribute, size] : Attributes{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2},
                                                    {"vertexNormal", 3}, {"vertexTangent", 4}}) {
        layout.addAttribute(attribute, size);
    }
    for (const auto& [attribute, size] : extra) {
        layout.addAttribute(attribute, size);
    }
    if (!indexed) {
        made->setIndices(nullptr, false);
    }
    // Rebuilt from its CPU data whenever it changes: the budget must never drop it, unless a
    // writer can write that data again.
    made->setUsage(ferun::video::Mesh::Usage::DYNAMIC);
    made->setEvictable(transient);
    mesh = video.getMeshManager().add(std::move(made));
    name = mesh->getName();
}

GeneratedMesh::~GeneratedMesh()
{
    if (video.getMeshManager().find(name) != mesh) {
        return;
    }
    // The writer reads its owner, which goes now; the frames in flight need only the buffers.
    if (transient) {
        static_cast<TransientMesh*>(mesh)->setWriter({});
    }
    if (std::unique_ptr<ferun::video::Mesh> removed = video.getMeshManager().remove(name)) {
        video.getDeletionQueue().add(std::move(removed));
    }
}

void GeneratedMesh::clear()
{
    mesh->getVertices().getData().clear();
    if (ferun::video::Indices* indices = mesh->getIndices()) {
        indices->getData().clear();
    }
}

void GeneratedMesh::invalidate() { mesh->invalidate(); }

} // namespace brennix::scene::feature

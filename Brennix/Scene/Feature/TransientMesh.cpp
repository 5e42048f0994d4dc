#include "Brennix/Scene/Feature/TransientMesh.h"

#include <vector>

namespace brennix::scene::feature {

TransientMesh::TransientMesh(ferun::video::Video& video, const std::string& name) : ferun::video::Mesh(video, name) {}

void TransientMesh::build(ferun::video::CommandBuffer& commandBuffer)
{
    std::vector<float>& data = getVertices().getData();
    data.clear();
    if (writer) {
        writer(*this);
    }
    ferun::video::Mesh::build(commandBuffer);
    // The capacity too: clear() alone would keep the memory this mesh exists to give back.
    std::vector<float>().swap(data);
}

} // namespace brennix::scene::feature

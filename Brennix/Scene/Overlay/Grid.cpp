#include "Brennix/Scene/Overlay/Grid.h"

#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/Scene/Scene.h"
#include "Brennix/Scene/ScreenProjection.h"
#include "Ferun/Core/UpdateQueueManager.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Video.h"

#include <vector>

namespace brennix::scene::overlay {

Grid::Grid(Overlay& root) : ferun::scene::Component(&root.getGameScene()), root(root)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<Uniforms>();
    generated = std::make_unique<OverlayMesh>(getVideo(), "Dynamic/Overlay/Grid", OverlayMesh::Attributes{{"vertexPosition", 3}}, true);
    generated->get().setUsage(ferun::video::Mesh::Usage::STREAMING);
    for (int corner = 0; corner < 4; ++corner) {
        generated->addVertex({0, 0, 0});
    }
    generated->addIndices({0, 1, 2, 2, 3, 0});
    mesh = &generated->get();
    addUpdateQueue(root.getGameScene().getUpdateQueueManager().get("Parallel0"));
    addRenderQueue("GridOverlay", nullptr);
}

Grid::~Grid() = default;

void Grid::update(double)
{
    const std::vector<ferun::core::Vector> area = root.getGameScene().getScreenProjection().getGroundArea(0, 256);
    std::vector<float>& data = generated->get().getVertices().getData();
    data.clear();
    for (auto point = area.rbegin(); point != area.rend(); ++point) {
        data.insert(data.end(), {point->x, point->y, point->z});
    }
    generated->invalidate();
}

void Grid::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    Uniforms uniforms;
    uniforms.transformation = root.getFlatTransformation(*this);
    uniformBuffer.update(uniforms);
}

void Grid::render(ferun::video::CommandBuffer& commandBuffer)
{
    // Queued also while hidden (see Overlay::render): the overlay layer is cleared every frame.
    if (visible) {
        mesh->draw(commandBuffer);
    }
}

} // namespace brennix::scene::overlay

#include "Brennix/Scene/Overlay/MovementArea.h"

#include "Brennix/Scene/Overlay/MovementAreaOutline.h"
#include "Brennix/Scene/Overlay/Overlay.h"
#include "Brennix/Scene/Overlay/OverlayMesh.h"
#include "Brennix/World/Map/Tile.h"
#include "Ferun/Video/Indices.h"
#include "Ferun/Video/Mesh.h"
#include "Ferun/Video/UniformBuffer.h"
#include "Ferun/Video/UniformBufferManager.h"
#include "Ferun/Video/Vertices.h"
#include "Ferun/Video/Video.h"

namespace brennix::scene::overlay {

using ferun::core::Vector;

MovementArea::MovementArea(Overlay& root) : OverlayModel(root, true)
{
    uniformBufferPool = &getVideo().getUniformBufferManager().getPool<Uniforms>();
    generated = std::make_unique<OverlayMesh>(
        getVideo(), "Overlay/MovementArea",
        OverlayMesh::Attributes{{"vertexPosition", 3}, {"vertexTextureCoordinate", 2}, {"vertexColor", 4}}, true);
    mesh = &generated->get();
    setMaterialByName("Overlay/MovementArea");
    addRenderQueue("MinimalColoredTexturedOverlay", nullptr);
    setVisible(false);
}

MovementArea::~MovementArea() = default;

void MovementArea::set(const std::set<const world::Tile*>& tiles)
{
    if (tiles.empty()) {
        setVisible(false);
        return;
    }
    generated->clear();
    const Vector color = root.getNamedColor("Scene/Green", 0.75f);
    // The indices are 32 bits: an area over a whole map fits one mesh.
    MovementAreaOutline(generated->get().getVertices().getData(), generated->get().getIndices()->getData())
        .addArea(tiles, color);
    generated->invalidate();
    setVisible(generated->getIndexCount() != 0);
}

void MovementArea::updateUniforms(ferun::video::UniformBuffer& uniformBuffer)
{
    Uniforms uniforms;
    uniforms.transformation = root.getFlatTransformation(*this);
    uniformBuffer.update(uniforms);
}

} // namespace brennix::scene::overlay
